/*
 * Builds the world map from XML, places flags, path dots and fog according to the player's record,
 * and carries a tap on a flag through to a battle. Loading fills two location lists that share one
 * running index. A tap goes to cb_showChoose(), which opens a launch window; cb_game() then checks
 * the price and runLevel() pushes the loading scene. The battle's outcome comes back in the
 * record's "lastgameresult", which onEnter() reads and afterBattle() resets. Scrolling moves _map
 * and shares _dragged with the flags' callbacks, so that a drag opens no window.
 */
#include "scenes/map/MapLayer.h"

#include <algorithm>
#include <list>
#include <utility>

#include "engine/action/CompositeActions.h"
#include "engine/action/EaseCurveActions.h"
#include "engine/action/TransformActions.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/files/FileUtils.h"
#include "engine/sprite/Sprite.h"
#include "game/LevelParams.h"
#include "game/tower.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/Config.h"
#include "ml/Conversions.h"
#include "ml/ImageManager.h"
#include "ml/MenuItem.h"
#include "ml/NodeHelpers.h"
#include "ml/Resources.h"
#include "ml/ScrollMenu.h"
#include "ml/ScrollTouchInfo.h"
#include "ml/SmartScene.h"
#include "ml/loadxml/xmlLoader.h"
#include "scenes/gamegs/BattleExit.h"
#include "scenes/gamegs/GameScene.h"
#include "scenes/gamegs/LoadLevelScene.h"
#include "scenes/map/AutoPlayer.h"
#include "scenes/map/HeroesSquadNode.h"
#include "scenes/map/LaunchLevelLayer.h"
#include "scenes/map/LaunchLevelLayer2.h"
#include "scenes/map/MapPath.h"
#include "scenes/meta/CurrencyBar.h"
#include "scenes/meta/MetaLayer.h"
#include "scenes/tutorial/TutorialManager.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"

namespace
{
const char* const kDescription = "ini/map/maplayer.xml";
const char* const kFog = "ini/map/fog_of_war.xml";
const char* const kFlagWon = "ini/map/flag.xml";
const char* const kFlagNext = "ini/map/flag2.xml";
const char* const kFlagLocked = "ini/map/flag_locked.xml";
const char* const kFlagSurvival = "ini/map/flag_survival.xml";
const char* const kDot = "images/map/point.png";
const char* const kSheet = "images/map/map.plist";
// A finger moved further than this drags the map: letting go of it taps no flag.
const float kDragThreshold = 8.f;
// The path draws itself over this long, after as long a pause.
const float kPathDuration = 2.f;
const float kPathPause = 2.f;

void dispatch(const std::string& event)
{
    TutorialManager::shared().dispatch(event);
}

int passedCount()
{
    return UserData::shared().level_getCountPassed();
}
}  // namespace

MapLayer::MapLayer() = default;

MapLayer::~MapLayer()
{
    // The handler set in init() captures this map, so it must not outlive it.
    setBattleExitHandler(BattleExitHandler());
}

IntrusivePtr<SmartScene> MapLayer::scene()
{
    IntrusivePtr<MapLayer> map = create();
    IntrusivePtr<SmartScene> scene = SmartScene::create(map.ptr());
    if (!scene)
        return scene;
    scene->setName("MapScene");
    CurrencyBar::ensure(scene.ptr());
    return scene;
}

MapLayer* MapLayer::getMap()
{
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // Null as well while another scene, such as a battle, is the running one.
    return running ? dynamic_cast<MapLayer*>(running->getChildByName(kName)) : nullptr;
}

// The order of the steps matters: load() supplies the "map" node and the location lists,
// createScrolling() makes the _menu that activateLocations() fills, and _fogEnabled has to be
// known before the fog is built at the end of activateLocations().
bool MapLayer::init()
{
    if (!LayerExt::init())
        return false;
    setName(kName);
    initBlockLayer("images/loading.png");
    MetaLayer::loadSheets();
    ImageManager::shared().load_plist(kSheet, "map");
    load(kDescription);
    prepairNodeByConfiguration(this);
    _map = getChildByName("map");
    if (!_map)
    {
        engine::log("MapLayer: [%s] has no node [map]; an empty map is shown", kDescription);
        // Later code uses _map without a check, so a layout that lacks the node gets an empty one.
        _map = engine::Node::create();
        addChild(_map.ptr());
    }
    createScrolling();
    removeUnUsedButtons();
    _fogEnabled = engine::FileUtils::getInstance()->isFileExist(kFog);
    activateLocations();
    setDisapparanceOnBackButton();
    scheduleUpdate();
    // "Next" at the end of a won battle comes back here and opens the next location's launch window.
    setBattleExitHandler([this](GameScene& battle, BattleExit exit)
                         {
                             // Only remembered here; onEnter() acts on it once the map is entered
                             // again.
                             _chooseNextOnEnter = exit == BattleExit::nextLevel;
                             battle.closeLevel();
                         });
    return true;
}

// Collects the child elements of the two location tags and leaves other tags to the base class. A
// location listed under "locations_survival" counts as survival even when its own attribute does
// not say so.
bool MapLayer::loadXmlEntity(const std::string& tag, const pugi::xml_node& element)
{
    if (tag != "locations" && tag != "locations_survival")
        return LayerExt::loadXmlEntity(tag, element);
    std::vector<Location>& list = tag == "locations" ? _locations : _survival;
    for (pugi::xml_node child : element.children())
        if (child.type() == pugi::node_element)
        {
            list.push_back(loadLocation(child));
            list.back().survival = list.back().survival || tag == "locations_survival";
        }
    // Only the campaign list is cut and counted. With 12 locations and 10 levels the last two are
    // dropped and "locations_count" becomes 10.
    if (tag != "locations")
        return true;
    // Locations beyond the level catalogue wait for their levels.
    const size_t levels = static_cast<size_t>(std::max(0, LevelParams::shared().getLevelCount()));
    if (_locations.size() > levels)
        _locations.resize(levels);
    UserData::shared().write("locations_count", static_cast<int>(_locations.size()));
    return true;
}

MapLayer::Location MapLayer::loadLocation(const pugi::xml_node& element)
{
    Location location;
    location.pos = strToPoint(element.attribute("pos").as_string());
    // Without "poslock" the locked flag stands where the open one would.
    location.posLock = element.attribute("poslock") ? strToPoint(element.attribute("poslock").as_string())
                                                    : location.pos;
    location.controlA = strToPoint(element.attribute("controlA").as_string());
    location.controlB = strToPoint(element.attribute("controlB").as_string());
    location.survival = element.attribute("survival").as_bool(false);
    location.stars = element.attribute("stars").as_int(0);
    location.afterLevel = element.attribute("afterlevel").as_int(-1);
    location.unlockImage = element.attribute("unlockframe").as_string();
    location.unlockText = element.attribute("unlocktext").as_string();
    location.level = element.attribute("level").as_int(0);
    return location;
}

// One index covers both lists: with 10 campaign locations, index 11 is _survival[1]. The index
// must lie in range.
const MapLayer::Location& MapLayer::getLocation(int index) const
{
    TD_ASSERT(index >= 0 && index < getAllLocationsCount());
    return isSurvivalLocation(index) ? _survival[static_cast<size_t>(index) - _locations.size()]
                                     : _locations[static_cast<size_t>(index)];
}

bool MapLayer::isSurvivalLocation(int index) const
{
    return index >= getLocationsCount() && index < getAllLocationsCount();
}

// A survival index lies past the campaign list, so prices and battle loading take the level from
// here instead of using the index itself.
int MapLayer::levelOf(int index) const
{
    return isSurvivalLocation(index) ? getLocation(index).level : index;
}

// Locked takes three things together: a star price above 0, no "level_unlocked" entry for this
// index, and the config switch. Turning useStarsForUnlock off therefore opens the star-locked
// locations without touching the record.
bool MapLayer::isStarLocked(int index) const
{
    const Location& location = getLocation(index);
    return location.stars > 0 && !UserData::shared().get("level_unlocked" + toStr(index), false) &&
           Config::shared().get<bool>("useStarsForUnlock");
}

mlMenuItem* MapLayer::getFlag(int index) const
{
    // The name must match the one given in createFlag(). The result is null before the menu exists
    // and for campaign locations beyond the next one, which have no flag.
    return _menu ? dynamic_cast<mlMenuItem*>(_menu->getItemByName("flag" + toStr(index))) : nullptr;
}

void MapLayer::prepairNodeByConfiguration(NodeExt* extension)
{
    // The layout itself names the path of its leaderboards node; if no node is found there,
    // nothing is changed.
    const std::string path = extension->getParamCollection().get("pathto_leaderboards", "unknowpath");
    if (engine::Node* node = getNodeByPath(extension->as_node_pointer(), path))
        node->setVisible(Config::shared().get<bool>("useLeaderboards"));
}

void MapLayer::removeUnUsedButtons()
{
    engine::Node* heroes = getNodeByPath(this, "menu/heroes");
    if (!heroes)
        return;
    heroes->setVisible(Config::shared().get<bool>("useHero"));
    if (!heroes->isVisible())
        return;
    // The squad above the hero room's button, at the map's own scale (the button is shrunk).
    if (IntrusivePtr<HeroesSquadNode> squad = HeroesSquadNode::create())
    {
        const engine::Size size = heroes->getContentSize();
        // The squad is a child of the button and inherits its scale, so the inverse cancels it: a
        // button at 0.5 gives the squad 2. The offsets below are in the button's own units and
        // take the same factor, which keeps their size on the map.
        const float scale = heroes->getScale() > 0 ? 1.f / heroes->getScale() : 1.f;
        squad->setScale(scale);
        squad->setPosition(engine::Vec2(size.width / 2 - HeroesSquadNode::kStep * scale / 2, size.height + 30.f * scale));
        heroes->addChild(squad.ptr());
    }
}

// --- flags, path and fog ----------------------------------------------------------------------------

void MapLayer::removePathDots()
{
    // Each dot is held by the map node and by _dots. Both have to let go of it, or the old path
    // would stay under the rebuilt one.
    for (auto& dot : _dots)
        dot->removeFromParent();
    _dots.clear();
}

// Starts from scratch each time, so it can run again after a won battle. Campaign flags are made
// for the won locations and the next one: with 3 passed, these are the indices 0 to 3. The _menu
// must exist already.
void MapLayer::activateLocations()
{
    removePathDots();
    const int passed = passedCount();
    _menu->removeAllItems();
    const std::string key = "map_level_" + toStr(passed) + "_pathshowed";
    // Read before the key is written further down, so the path to the newest location draws itself
    // only on the first build for this number of passed levels.
    const bool first = UserData::shared().get(key, 0) == 0;
    // The 4 seconds equal kPathPause plus kPathDuration, so the flags' delay fits the time the
    // path needs; change them together. With nothing passed there is no path to wait for, and the
    // short delay is used.
    xmlLoader::macros::set("flag_delay_appearance", first && passed != 0 ? "4.0" : "0.5");
    for (int i = 0; i < getLocationsCount() && i <= passed; ++i)
    {
        int kind = -1, cost = 0;
        LevelParams::shared().getPayForLevel(i, GameMode::normal, kind, cost);
        // createFlag() loads a layout while this macro is set, so the price has to be put in place
        // before the call in each round.
        xmlLoader::macros::set("fuel_for_level", toStr(cost));
        if (IntrusivePtr<mlMenuItem> flag = createFlag(i))
            _menu->addItem(flag.ptr());
        buildCurve(i, first && i == passed);
        if (_locations[static_cast<size_t>(i)].stars > 0)
            dispatch("unlocked_location");
    }
    xmlLoader::macros::erase("fuel_for_level");
    UserData::shared().write(key, 1);
    // Has to come before the delay macro is erased, because the survival flags are loaded with it
    // too.
    activateSurvivalLocations();
    xmlLoader::macros::erase("flag_delay_appearance");
    updateFogOfWar();
}

// Each survival location gets its flag whether it is open or not; cb_showChoose() checks that when
// the flag is tapped.
void MapLayer::activateSurvivalLocations()
{
    for (int i = getLocationsCount(); i < getAllLocationsCount(); ++i)
        if (IntrusivePtr<mlMenuItem> flag = createFlag(i))
            _menu->addItem(flag.ptr());
}

IntrusivePtr<mlMenuItem> MapLayer::createFlag(int index)
{
    const Location& location = getLocation(index);
    const int passed = passedCount();
    UserData& record = UserData::shared();
    const int shown = record.level_getScoresByIndex(index);
    const int stored = record.get("levelstars_" + toStr(index), 0);
    const bool starLocked = !location.survival && isStarLocked(index);
    // Stored stars 0 to 3 give "flag_0" to "flag_3"; 4 or more give "flag_hard".
    xmlLoader::macros::set("flag_image", "flag_" + (stored >= 4 ? std::string("hard") : toStr(stored)));
    // The first match decides: survival, then won, then locked by stars, and what remains is the
    // next location to play.
    const char* file = location.survival ? kFlagSurvival
                       : index < passed  ? kFlagWon
                       : starLocked      ? kFlagLocked
                                         : kFlagNext;
    const engine::Vec2 at = starLocked ? location.posLock : location.pos;
    xmlLoader::macros::set("flag_position", pointToStr(at));
    IntrusivePtr<mlMenuItem> flag = xmlLoader::load_node<mlMenuItem>(file);
    xmlLoader::macros::erase("flag_position");
    xmlLoader::macros::erase("flag_image");
    if (!flag)
    {
        engine::log("MapLayer: [%s] builds no menu item; location %d has no flag", file, index + 1);
        return flag;
    }
    flag->setName("flag" + toStr(index));
    // starLocked is captured when the flag is built, so the flag keeps its reaction until it is
    // built anew.
    flag->setCallback([this, index, starLocked](engine::Ref*)
                      {
                          if (_dragged)
                              return;
                          starLocked ? cb_gamelock(index) : cb_showChoose(index);
                      });
    // The star count is part of the key, so a new result plays its show event once more: 2 stars
    // on index 3 look up "map_level_appearance3_2".
    const std::string appearance = "map_level_appearance" + toStr(index) + "_" + toStr(shown);
    if (record.get(appearance, 0) == 0)
    {
        // The next location is left unrecorded, so its flag plays the show event at each rebuild
        // while it is the next one.
        if (index != passed)
            record.write(appearance, 1);
        flag->runEvent("star" + toStr(shown) + "_show");
    }
    else
        flag->runEvent("star" + toStr(shown));
    flag->setPosition(at);
    return flag;
}

void MapLayer::buildCurve(int index, bool animate)
{
    // The curve leads from the previous location to this one, so index 0 has none. The handles
    // used are those of the location where the curve starts.
    if (index < 1 || index > passedCount() || index >= getLocationsCount())
        return;
    const Location& from = _locations[static_cast<size_t>(index) - 1];
    const std::vector<engine::Vec2> points =
        buildPoints(from.pos, from.controlA, from.controlB, _locations[static_cast<size_t>(index)].pos);
    // With 20 points the step is 0.1 seconds: the first dot starts to grow after 2 seconds, the
    // last after 3.9.
    const float step = points.empty() ? 0.f : kPathDuration / static_cast<float>(points.size());
    for (size_t k = 0; k < points.size(); ++k)
    {
        IntrusivePtr<engine::Sprite> dot = ImageManager::sprite(kDot);
        // If the picture is missing, the path is left out and the map goes on without it.
        if (!dot)
            return;
        dot->setPosition(points[k]);
        _map->addChild(dot.ptr());
        _dots.push_back(dot);
        if (!animate)
            continue;
        dot->setScale(0.f);
        dot->runAction(engine::Sequence::create(
            engine::DelayTime::create(kPathPause + static_cast<float>(k) * step),
            engine::EaseBackOut::create(engine::ScaleTo::create(0.2f, 1.f))));
    }
}

void MapLayer::updateFogOfWar()
{
    if (!_fogEnabled)
        return;
    // The clear part reaches to the rightmost of the won locations and the next one; the maximum
    // is taken because a path may turn back to the left. With 3 passed out of 10, indices 0 to 3
    // count. Once all are won, min() keeps the loop inside the list.
    const int shown = std::min(passedCount() + 1, getLocationsCount());
    float fromX = 0.f;
    for (int i = 0; i < shown; ++i)
        fromX = std::max(fromX, _locations[static_cast<size_t>(i)].pos.x);
    // Found by the name set below; without this step each rebuild would lay another fog over the
    // last.
    if (engine::Node* old = _map->getChildByName("fogOfWar"))
        old->removeFromParent();
    xmlLoader::macros::set("from_x", toStr(fromX));
    xmlLoader::macros::set("to_x", toStr(_map->getContentSize().width));
    IntrusivePtr<engine::Node> fog = xmlLoader::load_node(kFog);
    xmlLoader::macros::erase("from_x");
    xmlLoader::macros::erase("to_x");
    if (!fog)
        return;
    fog->setName("fogOfWar");
    _map->addChild(fog.ptr());
}

// --- choosing and starting --------------------------------------------------------------------------

void MapLayer::pushWindow(engine::Layer* window)
{
    // The map must already be in a SmartScene. A null window is skipped, so callers can hand over
    // a builder's result unchecked.
    SmartScene* scene = getSmartScene();
    TD_ASSERT(scene);
    if (window)
        scene->pushLayer(window, true);
}

void MapLayer::cb_showChoose(int index)
{
    // cb_game() takes the location from here, so the choice must be stored before a window or a
    // direct start follows.
    _selected = index;
    const Location& location = getLocation(index);
    // The limit is compared with the number of passed levels: an afterLevel of 5 opens at 5
    // passed, and the default of -1 never blocks.
    if (location.survival && location.afterLevel > passedCount())
    {
        pushWindow(buildWindowLevelLocked("ini/map/level_locked.xml", index, location.afterLevel).ptr());
        return;
    }
    IntrusivePtr<engine::Layer> window = buildChooseWindow(index);
    // No window, as with a launchversion other than 1 or 2, means that the battle starts at once
    // in normal mode.
    if (!window)
    {
        cb_game(GameMode::normal);
        return;
    }
    pushWindow(window.ptr());
    dispatch("map_onchoose");
}

IntrusivePtr<engine::Layer> MapLayer::buildChooseWindow(int index)
{
    const int version = Config::shared().get<int>("launchversion");
    // Booking and unbooking enclose the creation of the window and must stay paired, so no return
    // may come between them.
    xmlLoader::bookDirectory(this);
    IntrusivePtr<engine::Layer> window;
    // The first form is for campaign locations only; under version 1 a survival location gets the
    // second form.
    if (version == 1 && !isSurvivalLocation(index))
        window = IntrusivePtr<engine::Layer>(LaunchLevelLayer::create(index).ptr());
    else if (version == 1 || version == 2)
        window = IntrusivePtr<engine::Layer>(LaunchLevelLayer2::create(index, isSurvivalLocation(index)).ptr());
    xmlLoader::unbookDirectory(this);
    // cb_game() and closeChooseWindow() look the window up by this name.
    if (window)
        window->setName(kChooseName);
    return window;
}

IntrusivePtr<engine::Layer> MapLayer::buildWindowLevelLocked(const std::string& file, int index, int afterLevel)
{
    // The player counts from 1, so index 4 is shown as "5". The macros must be set before the load
    // and are erased after it, so that later layouts do not pick them up.
    xmlLoader::macros::set("levelindex", toStr(index + 1));
    xmlLoader::macros::set("unlock_after_level", toStr(afterLevel));
    IntrusivePtr<LayerExt> window = xmlLoader::load_node<LayerExt>(file);
    xmlLoader::macros::erase("levelindex");
    xmlLoader::macros::erase("unlock_after_level");
    if (window)
        window->setDisapparanceOnBackButton();
    else
        engine::log("MapLayer: [%s] builds no window", file.c_str());
    return IntrusivePtr<engine::Layer>(window.ptr());
}

void MapLayer::cb_game(GameMode mode)
{
    if (mode == GameMode::multiplayer)
    {
        // The duel lobby is not part of this game yet: the map says when it would open.
        pushWindow(buildWindowLevelLocked("ini/map/multiplayer_locked.xml", 0, 3).ptr());
        return;
    }
    if (_selected < 0 || _selected >= getAllLocationsCount())
        return;
    // Keeps further flags from being tapped while a start is under way. A refused start enables
    // the menu again below; after a battle onEnter() does it.
    _menu->setEnabled(false);
    int kind = -1, cost = 0;
    LevelParams::shared().getPayForLevel(levelOf(_selected), mode, kind, cost);
    // A negative kind means that there is nothing to pay. Money equal to the cost is enough: 5
    // passes for a price of 5. The amount is only compared here, not taken.
    if (kind >= 0 && ScoreCounter::shared().getMoney(static_cast<unsigned>(kind)) < cost)
    {
        const bool tutorial = TutorialManager::shared().dispatch("map_haventfuel");
        _menu->setEnabled(true);
        // A tutorial that answers the shortage takes over from the launch window, which is closed
        // for it.
        if (tutorial)
            closeChooseWindow();
        // Looked up by name again; if there is no window, or it is no MetaLayer, the message is
        // left out.
        if (auto* window = dynamic_cast<MetaLayer*>(getScene()->getChildByName(kChooseName)))
            window->say(kind == kMoneyFuel ? "#not_enough_fuel#" : "#not_enough_gold#");
        return;
    }
    dispatch("map_rungame");
    runLevel(_selected, mode);
    // getScene() is the map's own scene, so the window is found there although the loading scene
    // has been pushed on top.
    if (engine::Node* window = getScene()->getChildByName(kChooseName))
        window->removeFromParent();
    _startedHere = true;
}

void MapLayer::closeChooseWindow()
{
    if (auto* window = dynamic_cast<LayerExt*>(getScene()->getChildByName(kChooseName)))
        window->disappearance();
}

void MapLayer::runLevel(int index, GameMode mode)
{
    if (index >= 0 && index < getAllLocationsCount())
    {
        // One battle at a time: a second start before the loading screen shows starts nothing.
        if (!LoadLevelScene::getInstance())
            if (IntrusivePtr<LoadLevelScene> loading = LoadLevelScene::create(levelOf(index), mode, false))
                engine::Director::getInstance()->pushScene(loading.ptr());
    }
    else if (AutoPlayer* player = AutoPlayer::getInstance())
        player->stop();
    // The record is saved whether or not a battle was started.
    UserData::shared().save();
}

// --- returning from a battle ------------------------------------------------------------------------

void MapLayer::onEnter()
{
    // Runs at the first showing and at each return from a pushed scene. A listener with fixed
    // priority is not bound to a node's place in the scene, so it is added here and taken off in
    // onExit() by hand.
    LayerExt::onEnter();
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_touchListener.ptr(), -1);
    AudioEngine::shared().playMusic(kMusicMap, true);
    UserData& record = UserData::shared();
    const int result = record.get("lastgameresult", 0);
    // 2 is a victory, as in afterBattle(). The flags are rebuilt before "map_onenter" goes out, so
    // a tutorial started by it meets the current ones.
    if (result == 2)
        activateLocations();
    _menu->setEnabled(true);
    _dragged = false;
    dispatch("map_onenter");
    // Left to the scheduler, so that windows are not pushed while the scene is still being
    // entered.
    if (result == 1 || result == 2)
        scheduleOnce([this](float) { afterBattle(); }, 0.f, "afterbattle");
    const int next = passedCount();
    // The exchange clears the wish even when no location is left, so one "next" opens at most one
    // launch window.
    if (std::exchange(_chooseNextOnEnter, false) && next < getLocationsCount())
        scheduleOnce([this, next](float) { cb_showChoose(next); }, 0.f, "choosenext");
}

void MapLayer::onExit()
{
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener.ptr());
    // Once the listener is gone no end event arrives. If _touching stayed true, scrollBegan()
    // would refuse each later touch.
    _touching = false;
    _velocity = engine::Vec2::ZERO;
    LayerExt::onExit();
}

void MapLayer::afterBattle()
{
    UserData& record = UserData::shared();
    const bool victory = record.get("lastgameresult", 0) == 2;
    int loses = record.get("lose_counter", 0);
    TutorialManager& tutorials = TutorialManager::shared();
    bool handled = false;
    if (victory)
    {
        bool tutorial = false;
        std::list<std::string> towers;
        mlTowersInfo::shared().fetch(towers);
        if (!towers.empty())
        {
            // The upgrade tutorial is tried only if the first tower is below level 3 and its next
            // level can be paid with the gold at hand: at level 1 the price of level 2 is asked
            // for.
            const int level = record.tower_upgradeLevel(towers.front());
            const unsigned price = mlTowersInfo::shared().getCostLab(towers.front(), static_cast<unsigned>(level) + 1);
            if (level < 3 && static_cast<int>(price) <= ScoreCounter::shared().getMoney(kMoneyGold))
                tutorial = tutorials.dispatch("map_afterwin");
        }
        // The hero room is offered only when the upgrade tutorial did not start, so the two do not
        // overlap.
        if (!tutorial)
            tutorials.dispatch("map_showheroroom");
        handled = true;
    }
    // The count is part of the event's name, as in "map_losenumber2". The counter returns to 0
    // only if a tutorial answers; otherwise it is written back unchanged.
    if (loses > 0 && tutorials.dispatch("map_losenumber" + toStr(loses)))
    {
        handled = true;
        loses = 0;
    }
    record.write("lose_counter", loses);
    // Without this reset the next onEnter() would handle the same battle again.
    record.write("lastgameresult", 0);
    // Not reached after a victory, which counts as handled: this is for a battle that was not won,
    // was started from this map and was answered by no tutorial.
    if (!handled && _startedHere)
    {
        _startedHere = false;
        scheduleOnce([this](float) { openLaboratoryUnlessComplete(); }, 0.f, "openlab");
        showDailyReward();
    }
    if (victory)
        openRateMeWindowIfNeeded();
    else if (passedCount() > 1)
        showDailyReward();
}

// --- scrolling --------------------------------------------------------------------------------------

void MapLayer::createScrolling()
{
    _scrollInfo = ScrollTouchInfo::create();
    // fitted() works through _scrollInfo, so it must be ready before the map is positioned below.
    _scrollInfo->node = _map;
    _menu = ScrollMenu::create();
    _menu->setName("locations");
    _menu->setPosition(engine::Vec2::ZERO);
    _map->addChild(_menu.ptr(), 1);
    const float height = _map->getContentSize().height;
    // Fits the map to the screen's height: a map 800 high in a window of 640 gets the scale 0.8. A
    // height of 0, possible with the empty fallback node, leaves the scale alone and avoids a
    // division by zero.
    if (height > 0)
        _map->setScale(engine::Director::getInstance()->getWinSize().height / height);
    _map->setPosition(fitted(_map->getPosition()));
    // Ahead of the flags' menu, which keeps the touches it takes: a drag that begins on a flag moves the
    // map too. Added while the map is in the scene (onEnter / onExit).
    _touchListener = engine::EventListenerTouchOneByOne::create();
    // The touch goes on to the flags after the map has seen it; swallowed here, it would never
    // become a tap.
    _touchListener->setSwallowTouches(false);
    _touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return scrollBegan(touch); };
    _touchListener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { scrollMoved(touch); };
    _touchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { scrollEnded(touch); };
    _touchListener->onTouchCancelled = [this](engine::Touch* touch, engine::Event*) { scrollEnded(touch); };
    auto keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode key, engine::Event*) { onKeyReleased(key); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

engine::Vec2 MapLayer::fitted(const engine::Vec2& position) const
{
    return _scrollInfo->fitPosition(position, engine::Director::getInstance()->getWinSize());
}

bool MapLayer::takesTouches() const
{
    // One level is the main layer alone, with no window pushed over it.
    SmartScene* scene = getSmartScene();
    return isRunning() && scene && scene->getLevelsCount() == 1 && !isHoldingInput();
}

bool MapLayer::scrollBegan(engine::Touch* touch)
{
    // One finger drags at a time; a second one is refused until the first is lifted. Returning
    // true is what brings this touch's later events here.
    if (_touching || !takesTouches())
        return false;
    _scrollInfo->nodePositionBegan = _map->getPosition();
    _scrollInfo->touchBegan = touch->getLocation();
    _scrollInfo->lastLocation = touch->getLocation();
    _touchId = touch->getId();
    _touching = true;
    _dragged = false;
    _velocity = engine::Vec2::ZERO;
    return true;
}

void MapLayer::scrollMoved(engine::Touch* touch)
{
    if (!_touching || touch->getId() != _touchId)
        return;
    // Measured from where the touch began instead of being added up move by move, so a finger that
    // runs past the map's limit and comes back finds the map at the same spot under it.
    const engine::Vec2 shift = touch->getLocation() - _scrollInfo->touchBegan;
    _map->setPosition(fitted(_scrollInfo->nodePositionBegan + shift));
    _velocity = touch->getDelta();
    _scrollInfo->lastLocation = touch->getLocation();
    // Once set, it stays for this touch: a finger that moves 9 away and returns to its start has
    // still dragged.
    _dragged = _dragged || shift.length() > kDragThreshold;
}

void MapLayer::scrollEnded(engine::Touch* touch)
{
    // A flag let go of after a drag is no tap: the flags' menu sees _dragged after this; the next
    // touch clears it.
    if (touch->getId() == _touchId)
        _touching = false;
}

void MapLayer::update(float dt)
{
    LayerExt::update(dt);
    if (_touching)
    {
        // Fades the last movement while the finger rests: 10 falls to 7.5 and then to about 5.6
        // within two frames, so holding still before letting go leaves little glide.
        _velocity = _velocity * kHeldDamping;
        return;
    }
    // Applied once per frame without regard to dt, so the glide's duration depends on the frame
    // rate. From a speed of 10 it takes about 113 frames to fall below the limit, a length of
    // roughly 0.03, where the map stops moving.
    _velocity = _velocity * kGlideDamping;
    if (_velocity.lengthSquared() > 0.001f)
        _map->setPosition(fitted(_map->getPosition() + _velocity));
}
