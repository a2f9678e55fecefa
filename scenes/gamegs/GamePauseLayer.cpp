#include "scenes/gamegs/GamePauseLayer.h"

#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/director/Director.h"
#include "engine/menu/MenuItem.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/NodeHelpers.h"
#include "ml/Resources.h"
#include "scenes/gamegs/GameScene.h"

GamePauseLayer::GamePauseLayer() = default;

GamePauseLayer::~GamePauseLayer() = default;

bool GamePauseLayer::init(GameScene* scene, const std::string& file)
{
    if (!LayerExt::init())
        return false;
    _scene = scene;
    setName("pause");
    load(file);
    setDisapparanceOnBackButton();
    return true;
}

NodeExt::Callback GamePauseLayer::get_callback_by_description(const std::string& description)
{
    if (description == "resume")
        return [this](engine::Ref*) { resume(); };
    if (description == "restart")
        return [this](engine::Ref*) { restart(); };
    if (description == "quit")
        return [this](engine::Ref*) { quit(); };
    return LayerExt::get_callback_by_description(description);
}

void GamePauseLayer::onEnter()
{
    LayerExt::onEnter();
    AudioEngine::shared().playEffect(kSoundGamePauseOn);
    setButtonsEnabled(true);
}

void GamePauseLayer::setButtonsEnabled(bool on)
{
    for (const char* name : {"window/menu/resume", "window/menu/restart", "window/menu/quit"})
        if (auto* item = dynamic_cast<engine::MenuItem*>(getChildByPath(name)))
            item->setEnabled(on);
}

void GamePauseLayer::resume()
{
    if (_leaving)
        return;
    AudioEngine::shared().playEffect(kSoundGamePauseOff);
    leaveAfterFade(false);
}

void GamePauseLayer::restart()
{
    if (_leaving || !_scene)
        return;
    setButtonsEnabled(false);
    if (!_scene->tryRestartLevel(this))
        setButtonsEnabled(true);
}

void GamePauseLayer::quit()
{
    if (_leaving)
        return;
    leaveAfterFade(true);
}

void GamePauseLayer::leaveAfterFade(bool quitBattle)
{
    _leaving = true;
    setButtonsEnabled(false);
    runEvent("hide");
    GameScene* scene = _scene;
    runAction(engine::Sequence::create(engine::DelayTime::create(kFadeDuration), engine::CallFunc::create([scene, quitBattle] {
        if (!quitBattle)
            AudioEngine::shared().resumeAllEffects();
        else if (scene)
            scene->closeLevel();
    }), engine::RemoveSelf::create()));
}
