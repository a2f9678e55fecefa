/*
 * Builds the pause window from its xml, fills in the level's price and the audio state, and turns
 * button names into actions. Resume and quit both go through leaveAfterFade, which sets _leaving
 * so that a second press during the fade does nothing. Restart is handed to the scene, which
 * either rebuilds the battle or refuses and leaves the window usable. The sound and music switches
 * change the audio engine first and then redraw from it, so the window keeps no audio state of its
 * own.
 */
#include "scenes/gamegs/GamePauseLayer.h"

#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/director/Director.h"
#include "engine/menu/MenuItem.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/NodeHelpers.h"
#include "ml/Resources.h"
#include "game/LevelParams.h"
#include "engine/base/Assert.h"
#include "engine/label/Label.h"
#include "ml/Conversions.h"
#include "support/ScoreCounter.h"
#include "ml/Slider.h"
#include "ml/loadxml/Macros.h"
#include "scenes/gamegs/BattleExit.h"
#include "scenes/gamegs/GameScene.h"
#include "scenes/meta/CurrencyBar.h"

GamePauseLayer::GamePauseLayer() = default;

GamePauseLayer::~GamePauseLayer() = default;

bool GamePauseLayer::init(GameScene* scene, const std::string& file)
{
    if (!LayerExt::init())
        return false;
    _scene = scene;
    setName("pause");
    int kind = -1, cost = 0;
    if (scene)
        LevelParams::shared().getPayForLevel(scene->getLevelIndex(), scene->getLevelMode(), kind, cost);
    const bool duel = scene && scene->getLevelMode() == GameMode::multiplayer;
    const bool gold = kind == static_cast<int>(kMoneyGold), fuel = kind == static_cast<int>(kMoneyFuel);
    // The macros must exist before load(file) so that the xml can use them. For a price of 5 gold,
    // costgold is "5", costfuel is empty and cost_currency is "gold". Without a scene no price is
    // asked for and these three stay empty.
    xmlLoader::macros::Temporal macros({{"costgold", gold ? toStr(cost) : ""},
                                        {"costfuel", fuel ? toStr(cost) : ""},
                                        {"cost_currency", gold ? "gold" : fuel ? "fuel" : ""},
                                        {"multiplayer", duel ? "yes" : "no"},
                                        {"not_multiplayer", duel ? "no" : "yes"}});
    load(file);
    setDisapparanceOnBackButton();
    showRestartPrice();
    checkAudio();
    return true;
}

void GamePauseLayer::showRestartPrice()
{
    int kind = -1, cost = 0;
    if (_scene)
        LevelParams::shared().getPayForLevel(_scene->getLevelIndex(), _scene->getLevelMode(), kind, cost);
    // Runs after load, when the labels exist. Both restart looks get the same number, and a label
    // the xml lacks is skipped. A cost of 0 hides the price node below.
    for (const char* path : {"window/menu/restart/normal/cost", "window/menu/restart/price/cost"})
        if (auto* label = dynamic_cast<engine::Label*>(getChildByPath(path)))
            label->setString(toStr(cost));
    if (engine::Node* price = getChildByPath("window/menu/restart/price"))
        price->setVisible(cost > 0);
}

engine::Node* GamePauseLayer::option(const std::string& name)
{
    // The two parts are joined without a separator, so options_parent has to end with its own:
    // "window/options/" and "sound_on" give "window/options/sound_on".
    return getChildByPath(getParamCollection().get("options_parent", "") + name);
}

void GamePauseLayer::checkAudio()
{
    const AudioEngine& audio = AudioEngine::shared();
    // Of each on/off pair exactly one is shown, the one that matches the engine's present state.
    const std::pair<const char*, bool> switches[] = {{"sound_on", audio.isSoundEnabled()},
                                                     {"sound_off", !audio.isSoundEnabled()},
                                                     {"music_on", audio.isMusicEnabled()},
                                                     {"music_off", !audio.isMusicEnabled()}};
    for (const auto& [name, shown] : switches)
        if (engine::Node* node = option(name))
            node->setVisible(shown);
    if (auto* slider = dynamic_cast<mlSlider*>(option("sound_volume")))
        slider->setProgress(audio.getSoundVolume());
    if (auto* slider = dynamic_cast<mlSlider*>(option("music_volume")))
        slider->setProgress(audio.getMusicVolume());
}

void GamePauseLayer::cb_music(bool on)
{
    AudioEngine::shared().musicEnabled(on);
    checkAudio();
}

void GamePauseLayer::cb_sound(bool on)
{
    AudioEngine::shared().soundEnabled(on);
    checkAudio();
}

NodeExt::Callback GamePauseLayer::volumeCallback(bool music)
{
    // Captures only the flag, not the window. The sender must be an mlSlider, as its progress is
    // the new volume; no checkAudio is needed because the slider already stands there.
    return [music](engine::Ref* sender) {
        auto* slider = dynamic_cast<mlSlider*>(sender);
        TD_ASSERT(slider);
        if (music)
            AudioEngine::shared().setMusicVolume(slider->getProgress());
        else
            AudioEngine::shared().setSoundVolume(slider->getProgress());
    };
}

void GamePauseLayer::onNotEnought(int kind)
{
    // Called from inside tryRestartLevel, before it returns false to restart().
    _leaving = false;
    setButtonsEnabled(true);
}

NodeExt::Callback GamePauseLayer::get_callback_by_description(const std::string& description)
{
    if (description == "resume")
        return [this](engine::Ref*) { resume(); };
    if (description == "restart")
        return [this](engine::Ref*) { restart(); };
    if (description == "quit")
        return [this](engine::Ref*) { quit(); };
    // The button shows the present state and a press reverses it: "music_off" is visible while
    // music is off, so it passes true and turns music on.
    if (description == "music_on" || description == "music_off")
        return [this, on = description == "music_off"](engine::Ref*) { cb_music(on); };
    if (description == "sound_on" || description == "sound_off")
        return [this, on = description == "sound_off"](engine::Ref*) { cb_sound(on); };
    if (description == "music_volume" || description == "sound_volume")
        return volumeCallback(description == "music_volume");
    return LayerExt::get_callback_by_description(description);
}

void GamePauseLayer::onEnter()
{
    LayerExt::onEnter();
    AudioEngine::shared().playEffect(kSoundGamePauseOn);
    setButtonsEnabled(true);
    // The result is kept so that leaveAfterFade takes the bar away only if this window brought it
    // in. Entering again with the flag set does not ask for a second one.
    if (!_createdCurrencyBar)
        _createdCurrencyBar = CurrencyBar::ensure(engine::Director::getInstance()->getRunningScene());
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
    // Disabled before the call so that no further press arrives during the restart. They come back
    // on any refusal, including a duel, where the scene returns false without calling
    // onNotEnought.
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
    // Set before the fade starts, since resume, restart and quit all test it first.
    _leaving = true;
    setButtonsEnabled(false);
    if (_createdCurrencyBar)
        CurrencyBar::remove(engine::Director::getInstance()->getRunningScene());
    _createdCurrencyBar = false;
    runEvent("hide");
    // The callback holds the scene and the flag rather than the window. RemoveSelf comes last in
    // the sequence, so the effects resume or the battle is left before the window goes. A quit
    // without a scene just closes the window.
    GameScene* scene = _scene;
    runAction(engine::Sequence::create(engine::DelayTime::create(kFadeDuration), engine::CallFunc::create([scene, quitBattle] {
        if (!quitBattle)
            AudioEngine::shared().resumeAllEffects();
        else if (scene)
            leaveBattle(*scene, BattleExit::back);
    }), engine::RemoveSelf::create()));
}
