#pragma once
// The closing screen after the last location of the campaign is won, shown once per player
// ("ini/finallayer/layer.xml"). Quit (or the back key) leaves the battle.
#include "ml/IntrusivePtr.h"
#include "ml/LayerExt.h"

class GameScene;

class FinalLayer : public LayerExt
{
public:
    static constexpr const char* kFile = "ini/finallayer/layer.xml";
    static constexpr const char* kShownKey = "final_movie_shown";

    TD_DECLARE_CREATE(FinalLayer)
    FinalLayer();
    ~FinalLayer() override;
    // Fails when the description is missing or the screen was shown before.
    bool init(GameScene* scene);

    // "quit"; the rest as LayerExt.
    Callback get_callback_by_description(const std::string& description) override;
    void disappearance() override { quit(); }
    void quit();

private:
    GameScene* _scene = nullptr;
    bool _leaving = false;
};
