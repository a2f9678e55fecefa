/*
 * Shows the campaign's closing screen and leads back out of the battle. init refuses when the
 * screen was shown before, otherwise hides the score display, records the showing and switches the
 * sound. Quit saves the record and leaves through the battle exit, so a handler set there also
 * decides where this screen leads.
 */
#include "scenes/gamegs/FinalLayer.h"

#include "engine/files/FileUtils.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/Resources.h"
#include "scenes/gamegs/BattleExit.h"
#include "scenes/gamegs/GameScene.h"
#include "scenes/gamegs/ScoreNode.h"
#include "support/UserData.h"

FinalLayer::FinalLayer() = default;

FinalLayer::~FinalLayer() = default;

bool FinalLayer::init(GameScene* scene)
{
    if (!LayerExt::init() || !engine::FileUtils::getInstance()->isFileExist(kFile) ||
        UserData::shared().get(kShownKey, false))
        return false;
    _scene = scene;
    setName("finallayer");
    load(kFile);
    if (scene && scene->getScoreNode())
        scene->getScoreNode()->setVisible(false);
    // Shown once: the flag is on disk before anything else can happen.
    UserData::shared().write(kShownKey, true);
    UserData::shared().save();
    AudioEngine::shared().stopAllEffects();
    AudioEngine::shared().playMusic(kMusicMap, true);
    setDisapparanceOnBackButton();
    return true;
}

NodeExt::Callback FinalLayer::get_callback_by_description(const std::string& description)
{
    if (description == "quit")
        return [this](engine::Ref*) { quit(); };
    return LayerExt::get_callback_by_description(description);
}

void FinalLayer::quit()
{
    // A repeated tap or back key must not leave the battle twice.
    if (_leaving || !_scene)
        return;
    _leaving = true;
    UserData::shared().save();
    leaveBattle(*_scene, BattleExit::back);
}
