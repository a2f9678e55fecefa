// The world map's buttons, its unlock window, the windows it offers by itself and its development keys.
#include "scenes/map/MapLayer.h"

#include <algorithm>
#include <list>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/sprite/Sprite.h"
#include "game/LevelParams.h"
#include "game/tower.h"
#include "ml/Config.h"
#include "ml/Conversions.h"
#include "ml/DebugIDs.h"
#include "ml/MenuItem.h"
#include "ml/NodeHelpers.h"
#include "ml/SmartScene.h"
#include "ml/Text.h"
#include "ml/loadxml/xmlLoader.h"
#include "scenes/map/AutoPlayer.h"
#include "scenes/map/RateMeLayer.h"
#include "scenes/map/SurvivalLayer.h"
#include "scenes/meta/MetaScreens.h"
#include "scenes/rewards/DailyReward.h"
#include "scenes/rewards/DailyRewardInstant.h"
#include "scenes/title/SettingsLayer.h"
#include "scenes/tutorial/TutorialManager.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"

// Both flags are static, so they outlast a single MapLayer: leaving the map and entering it again
// repeats neither offer until resetRun clears them.
bool MapLayer::_rateMeOffered = false;
bool MapLayer::_dailyRewardShown = false;

namespace
{
const char* const kUnlock = "ini/map/unlock.xml";
const int kMaxLabLevel = 5;

// One row per set-up. The first four fields go to AutoPlayer::create in this order, and mode
// follows through setGameMode. The rows below are filled by position, so reordering the fields
// means rewriting the table.
struct Preset
{
    bool startAtMapLevel;
    bool once;
    float rate;
    bool immortal;
    GameMode mode;
};

// The automatic player's set-ups, on the keys F1..F6.
const Preset kPresets[] = {
    {true, true, 1.f, false, GameMode::normal},  {true, false, 3.f, false, GameMode::normal},
    {false, false, 99.f, true, GameMode::normal}, {false, false, 99.f, true, GameMode::hard},
    {true, true, 99.f, true, GameMode::normal},  {true, false, 99.f, true, GameMode::normal},
};

// Writes the text when the path leads to a Text and does nothing otherwise, so a layout may leave
// a label out unless the caller asserts it.
void setText(engine::Node* root, const std::string& path, const std::string& text)
{
    if (auto* label = getNodeByPath<Text>(root, path))
        label->setString(text);
}
}  // namespace

void MapLayer::resetRun()
{
    _rateMeOffered = false;
    _dailyRewardShown = false;
}

// Turns the names used in descriptions into actions. MetaScreens is asked first, so a name it
// knows wins over the branches below; a name that matches nothing here goes on to LayerExt.
NodeExt::Callback MapLayer::get_callback_by_description(const std::string& description)
{
    if (MetaScreens::knows(description))
        return [description](engine::Ref*) { MetaScreens::open(description); };
    if (description == "back")
        return [](engine::Ref*) { engine::Director::getInstance()->popScene(); };
    if (description == "pushgame_normalmode")
        return [this](engine::Ref*) { cb_game(GameMode::normal); };
    if (description == "pushgame_hardmode")
        return [this](engine::Ref*) { cb_game(GameMode::hard); };
    if (description == "pushgame_survivalmode")
        return [this](engine::Ref*) { cb_game(GameMode::survival); };
    if (description == "multiplayer")
        return [this](engine::Ref*) { cb_game(GameMode::multiplayer); };
    if (description == "unlock")
        return [this](engine::Ref*) { cb_unlock(); };
    // Unlike "pushgame_survivalmode", which goes straight to cb_game, this opens the screen where
    // a survival level is picked.
    if (description == "survival")
        return [this](engine::Ref*) { pushWindow(SurvivalLayer::create().ptr()); };
    if (description == "settings" || description == "options")
        return [this](engine::Ref*) { pushWindow(SettingsLayer::create().ptr()); };
    return LayerExt::get_callback_by_description(description);
}

void MapLayer::disappearance()
{
    engine::Director::getInstance()->popScene();
}

// --- unlocking with stars ---------------------------------------------------------------------------

void MapLayer::cb_gamelock(int index)
{
    // cb_unlock takes no index and works on _selected, so the choice has to be stored before the
    // window can be tapped.
    _selected = index;
    TD_ASSERT(getScene());
    pushWindow(buildUnlockWindow(index).ptr());
}

IntrusivePtr<engine::Layer> MapLayer::buildUnlockWindow(int index)
{
    const Location& location = getLocation(index);
    // The macros have to be set before load_node builds the window. They are erased ahead of the
    // null check, so a failed load leaves neither of them behind for the next description.
    xmlLoader::macros::set("unlock_image", location.unlockImage);
    xmlLoader::macros::set("unlock_text", location.unlockText);
    // Booking this layer must stay paired with unbookDirectory around the load, with no return in
    // between.
    xmlLoader::bookDirectory(this);
    IntrusivePtr<LayerExt> window = xmlLoader::load_node<LayerExt>(kUnlock);
    xmlLoader::unbookDirectory(this);
    xmlLoader::macros::erase("unlock_image");
    xmlLoader::macros::erase("unlock_text");
    if (!window)
    {
        engine::log("MapLayer: [%s] builds no window; location %d cannot be unlocked", kUnlock, index + 1);
        return IntrusivePtr<engine::Layer>();
    }
    window->setName(kChooseName);
    const int needed = location.stars;
    const int have = ScoreCounter::shared().getMoney(kMoneyStars);
    auto* frame = getNodeByPath<engine::Sprite>(window.ptr(), "window/progress_frame");
    TD_ASSERT(frame);
    engine::Rect rect = frame->getTextureRect();
    // The bar is cropped to the share of stars owned: 3 of 12 gives 0.25, so a frame 200 wide
    // keeps 50. The share stops at 1 when the player owns more than needed, and a price of 0 is
    // divided as 1.
    rect.size.width *= std::min(1.f, static_cast<float>(have) / static_cast<float>(std::max(needed, 1)));
    frame->setTextureRect(rect, frame->isTextureRectRotated(), rect.size);
    TD_ASSERT(getNodeByPath<Text>(window.ptr(), "window/progress_text"));
    setText(window.ptr(), "window/progress_text", toStr(have) + "/" + toStr(needed));
    setText(window.ptr(), "window/menu/unlock/normal/text", toStr(needed));
    setText(window.ptr(), "window/menu/unlock_gray/normal/text", toStr(needed));
    // The two buttons exclude each other: with a price of 12, 12 stars show "unlock" and 11 show
    // "unlock_gray".
    if (engine::Node* unlock = getNodeByPath(window.ptr(), "window/menu/unlock"))
        unlock->setVisible(have >= needed);
    if (engine::Node* gray = getNodeByPath(window.ptr(), "window/menu/unlock_gray"))
        gray->setVisible(have < needed);
    window->setDisapparanceOnBackButton();
    return IntrusivePtr<engine::Layer>(window.ptr());
}

void MapLayer::cb_unlock()
{
    // A second tap while the window closes, or a location not (or no longer) locked, spends nothing.
    if (_selected < 0 || _selected >= getLocationsCount() || !isStarLocked(_selected))
        return;
    // The balance is read again at the tap instead of relying on which button the window showed
    // when it was built.
    const int needed = getLocation(_selected).stars;
    if (ScoreCounter::shared().getMoney(kMoneyStars) < needed)
        return;
    // The key ends in the 0-based index, so the fourth location is stored as "level_unlocked3".
    // The save follows both the mark and the payment, and the map is refreshed once the mark is in
    // place.
    UserData::shared().write("level_unlocked" + toStr(_selected), true);
    ScoreCounter::shared().subMoney(kMoneyStars, needed, true, "map:unlock");
    UserData::shared().save();
    activateLocations();
    closeChooseWindow();
}

// --- windows the map offers -------------------------------------------------------------------------

void MapLayer::pushLater(float delay, const std::string& key, std::function<IntrusivePtr<engine::Layer>()> build)
{
    // The window is built when the delay ends, not when it is requested; until then just the
    // builder is kept.
    scheduleOnce([this, build](float) { pushWindow(build().ptr()); }, delay, key);
}

void MapLayer::openRateMeWindowIfNeeded()
{
    // The automatic player suppresses the offer, since a window nobody asked for would get in the
    // way of its run.
    if (AutoPlayer::getInstance() || _rateMeOffered || !Config::shared().get<bool>("useRateMe"))
        return;
    // The offer falls on every third win: counts of 3, 6 and 9 qualify, while 0, 4 and 5 do not.
    // Once the award is recorded, no count does.
    const int wins = UserData::shared().get("gamewincounter", 0);
    if (wins <= 0 || wins % 3 != 0 || UserData::shared().get("award_for_rate", false))
        return;
    // Set before the delay rather than when the window opens, so a second call within the 0.3
    // seconds schedules nothing.
    _rateMeOffered = true;
    pushLater(0.3f, "rateme", [] { return IntrusivePtr<engine::Layer>(RateMeLayer::create().ptr()); });
}

void MapLayer::showDailyReward()
{
    // Follows the pattern of openRateMeWindowIfNeeded, with the day's gift in place of the win
    // count.
    if (AutoPlayer::getInstance() || _dailyRewardShown || !Config::shared().get<bool>("useDailyReward") ||
        DailyReward::isGiftedToday())
        return;
    _dailyRewardShown = true;
    pushLater(0.25f, "dailyreward", [] { return IntrusivePtr<engine::Layer>(DailyRewardInstant::create().ptr()); });
}

// Opens the laboratory while at least one tower is below kMaxLabLevel. An empty tower list counts
// as complete, because all_of is true for it, and then nothing opens.
void MapLayer::openLaboratoryUnlessComplete()
{
    std::list<std::string> towers;
    mlTowersInfo::shared().fetch(towers);
    const bool complete = std::all_of(towers.begin(), towers.end(), [](const std::string& tower)
                                      { return UserData::shared().tower_upgradeLevel(tower) >= kMaxLabLevel; });
    if (!complete)
        MetaScreens::open("laboratory");
}

// --- development keys -------------------------------------------------------------------------------

void MapLayer::passAllLocations()
{
    UserData& record = UserData::shared();
    // Only locations with a score of 0 are raised to 1, so results already earned stay as they
    // are.
    for (int i = 0; i < getLocationsCount(); ++i)
        if (record.level_getScoresByIndex(i) == 0)
            record.level_setScoresByIndex(i, 1);
    // Taking the larger value keeps the passed count from ever going down.
    record.level_setCountPassed(std::max(record.level_getCountPassed(), getLocationsCount()));
    record.save();
    activateLocations();
}

void MapLayer::onKeyReleased(engine::EventKeyboard::KeyCode key)
{
    using Key = engine::EventKeyboard::KeyCode;
    const DebugIDs& debug = DebugIDs::shared();
    // All the keys below change the player's record or start the automatic player, so they need a
    // running map, a test device and active test mode together.
    if (!isRunning() || !debug.isTestDevice() || !debug.isTestModeActive())
        return;
    ScoreCounter& money = ScoreCounter::shared();
    switch (key)
    {
        case Key::KEY_1:
            passAllLocations();
            return;
        case Key::KEY_2:
            money.addMoney(kMoneyGold, 10000, true);
            return;
        case Key::KEY_3:
            money.addMoney(kMoneyFuel, 50, true);
            return;
        case Key::KEY_4:
            money.addMoney(kMoneyTickets, 100, true);
            return;
        default:
            break;
    }
    // Relies on the codes of F1 to F6 being consecutive. F3 gives 2 and so starts preset 3; a key
    // before F1 gives a negative number and is ignored.
    const int preset = static_cast<int>(key) - static_cast<int>(Key::KEY_F1);
    if (preset >= 0 && preset < 6)
        startAutoPlayer(preset + 1);
}

// Presets count from 1 while the table counts from 0, so preset 4 reads kPresets[3], the hard mode
// row. Returns null when the player could not be created.
AutoPlayer* MapLayer::startAutoPlayer(int preset)
{
    TD_ASSERT(preset >= 1 && preset <= 6);
    const Preset& p = kPresets[preset - 1];
    _autoPlayer = AutoPlayer::create(p.startAtMapLevel, p.once, p.rate, p.immortal);
    if (_autoPlayer)
        _autoPlayer->setGameMode(p.mode);
    return _autoPlayer.ptr();
}
