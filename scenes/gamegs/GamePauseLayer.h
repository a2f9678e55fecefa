#pragma once
// The pause window over a battle: resume (also the back key), restart, leave the battle. The battle
// stands still under it.
#include <string>

#include "ml/IntrusivePtr.h"
#include "ml/LayerExt.h"

class GameScene;

class GamePauseLayer : public LayerExt
{
public:
    // How long the window takes to go.
    static constexpr float kFadeDuration = 0.2f;

    TD_DECLARE_CREATE(GamePauseLayer)
    GamePauseLayer();
    ~GamePauseLayer() override;
    bool init(GameScene* scene, const std::string& file);

    // "resume", "restart", "quit"; the rest as LayerExt.
    Callback get_callback_by_description(const std::string& description) override;
    // The back key resumes.
    void disappearance() override { resume(); }
    void onEnter() override;

    void resume();
    void restart();
    void quit();

private:
    void setButtonsEnabled(bool on);
    void leaveAfterFade(bool quitBattle);

    GameScene* _scene = nullptr;
    bool _leaving = false;
};
