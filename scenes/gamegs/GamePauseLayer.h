#pragma once
// The pause window over a battle: resume (also the back key), restart (for the level's price again),
// leave the battle, and the settings: sound and music on and off and their volumes. The battle stands
// still under it; the player's currencies show along the top while it is open.
#include <string>

#include "ml/IntrusivePtr.h"
#include "ml/LayerExt.h"
#include "scenes/gamegs/GameScene.h"


class GamePauseLayer : public LayerExt, public RestartAsker
{
public:
    // How long the window takes to go.
    static constexpr float kFadeDuration = 0.2f;

    TD_DECLARE_CREATE(GamePauseLayer)
    GamePauseLayer();
    ~GamePauseLayer() override;
    bool init(GameScene* scene, const std::string& file);

    // "resume", "restart", "quit", "music_on", "music_off", "sound_on", "sound_off", "music_volume",
    // "sound_volume"; the rest as LayerExt.
    Callback get_callback_by_description(const std::string& description) override;
    // The back key resumes.
    void disappearance() override { resume(); }
    void onEnter() override;

    void resume();
    void restart();
    void quit();
    void cb_music(bool on);
    void cb_sound(bool on);
    // A restart the scene refused (too little fuel or gold): the window stays open.
    void onNotEnought(int kind) override;
    // The switches and sliders as the audio engine has them.
    void checkAudio();

private:
    void setButtonsEnabled(bool on);
    void showRestartPrice();
    Callback volumeCallback(bool music);
    engine::Node* option(const std::string& name);
    void leaveAfterFade(bool quitBattle);

    GameScene* _scene = nullptr;
    bool _leaving = false;
    bool _createdCurrencyBar = false;
};
