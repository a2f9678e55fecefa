/*
 * Loads one battle from its map description into a scrolled node tree, advances the simulation
 * frame by frame and turns taps and simulation events into menus, sounds, windows and saved
 * progress. Init builds the scroller and the objects node, after which the interface should be
 * attached, since loading a level passes it the wave cooldown and ends by starting the board. From
 * startGame on, each frame runs whole board steps, and the board calls back here about units,
 * waves and the result. The selected place, unit and hero are shared by the tap handlers, the
 * menus and the cleanup.
 */
#include "scenes/gamegs/GameLayer.h"

#include <algorithm>

#include "engine/action/CompositeActions.h"
#include "engine/action/EaseActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/MoveActions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/scheduler/Scheduler.h"
#include "game/EarlyCall.h"
#include "game/GameMode.h"
#include "game/WaveInfo.h"
#include "game/unit/Bullet.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/Config.h"
#include "ml/Conversions.h"
#include "ml/ImageManager.h"
#include "ml/Resources.h"
#include "ml/SmartScene.h"
#include "ml/loadxml/XmlDocument.h"
#include "ml/loadxml/xmlLoader.h"
#include "platform/PlatformServices.h"
#include "scenes/gamegs/BattleTutorial.h"
#include "scenes/gamegs/BoxMenu.h"
#include "scenes/gamegs/Decoration.h"
#include "scenes/gamegs/GameInterface.h"
#include "scenes/gamegs/GameScene.h"
#include "scenes/gamegs/LoadLevelScene.h"
#include "scenes/gamegs/MenuCreateTower.h"
#include "scenes/gamegs/MenuDig.h"
#include "scenes/gamegs/MenuTower.h"
#include "scenes/gamegs/RangeCircle.h"
#include "scenes/gamegs/UnitInfo.h"
#include "scenes/gamegs/WaveIcon.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"

namespace
{
// The layer's own description, loaded by init from kDirectory; the score, wave and money
// descriptions below are loaded each time they are shown.
const char* const kDescription = "gamelayer.xml";
const char* const kDirectory = "ini/gamescene";
const char* const kScoreFly = "ini/gamescene/scorefly.xml";
const char* const kWaveAlert = "ini/new_wave_alert.xml";
const char* const kMoneyForWave = "ini/gamescene/gearforwave.xml";
// Depths on the map: the picture under everything, places under every unit.
const int kBackgroundZ = -99999;
// Applied again after addObject, because that method replaces the depth with one taken from the
// node's height.
const int kPlaceZ = -998;
const int kMenuZ = 999999;
// Used when the chosen parameters carry no wave_cooldown attribute.
const float kWaveCooldownDefault = 20;
const float kCameraDelay = 1.f;
const float kCameraFlight = 1.5f;
const float kResultDelay = 0.1f;
const float kInterstitialDelay = 3.f;
// Start value for the nearest-unit search, far above kUnitReach, so the reach alone decides
// whether the first candidate counts.
const float kFarDistance = 4194304.f;

// The order must match the kinds in createMenus and the indices the getters use: 0 builds, 1
// serves a standing tower, 2 digs.
const char* const kMenuNames[] = {"menucreatetower", "menutower", "menudig"};
}  // namespace

GameLayer::GameLayer() = default;

// The board is cleared while it still knows this layer, and only then loses the pointer, so a
// board that others still hold is not left pointing at a destroyed layer. The board is null here
// if init stopped before storing it. The time scale belongs to the shared scheduler, so fast mode
// must not outlast the battle.
GameLayer::~GameLayer()
{
    hideRadius(_objects.ptr());
    if (_board)
    {
        _board->clear();
        _board->setLayer(nullptr);
    }
    engine::Director::getInstance()->getScheduler()->setTimeScale(1);
}

bool GameLayer::init(GameScene* scene, GameBoard* board)
{
    // A failure here returns before the board is stored and before any child exists.
    if (!LayerExt::init())
        return false;
    _scene = scene;
    _board = board;
    setName("gamelayer");
    createScroller();
    _objects = engine::Node::create();
    _objects->setName("objects");
    // The objects node shares the scroller with the map picture, so both move and scale together;
    // 1 keeps it above the picture's strongly negative depth.
    _scroller->addChild(_objects, 1);
    TD_ASSERT(!_background);
    // Zero stands for a battle without a result; showEndOfBattle later writes 1 for a defeat or 2
    // for a victory.
    UserData::shared().write("lastgameresult", 0);
    load(kDirectory, kDescription);
    runEvent("oncreate");
    loadUserGifts();
    return true;
}

// Sizes the scroller from the configured map size, so it is usable before any level is loaded;
// loadBackground repeats the sizing with the real picture.
void GameLayer::createScroller()
{
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Size map = Config::shared().get<engine::Size>("levelMapSize");
    _scroller = Scroller::create();
    _scroller->setName("mainlayer");
    _scroller->setVisibled(visible);
    _scroller->enableScroller(Config::shared().get<bool>("scrollerEnabled"));
    _scroller->setContent(map);
    _scroller->setAnchorPoint(engine::Vec2(0, 0));
    // The larger ratio makes the map cover the screen in both directions. With a 1000 by 800
    // screen and a 2000 by 1000 map the ratios are 0.5 and 0.8, so 0.8 is taken and the map shows
    // as 1600 by 800. A zero map size would divide by zero, hence the check.
    if (map.width > 0 && map.height > 0)
        _scroller->setScrollScale(std::max(visible.width / map.width, visible.height / map.height));
    addChild(_scroller);
}

void GameLayer::loadUserGifts()
{
    // Read once per layer; showUserGift checks this list at the start of each wave.
    _giftPoints = UserGifts::places();
}

// --- the map -------------------------------------------------------------------------------------------

void GameLayer::loadLevel(int levelIndex, const pugi::xml_node& map)
{
    loadBackground(levelIndex, map);
    loadDecorations(map.child("decorations"));
    loadParameters(map);
    _board->startGame();
}

// Without a bg attribute the picture is chosen by number, and file numbers start at one: level
// index 0 uses images/maps/map1.jpg. If the picture is missing, an empty sprite of the configured
// size stands in, so getMapSize and the scroll limits still have a size to work with.
void GameLayer::loadBackground(int levelIndex, const pugi::xml_node& map)
{
    std::string image = map.attribute("bg").as_string("");
    if (image.empty())
        image = "images/maps/map" + toStr(levelIndex + 1) + ".jpg";
    if (ImageManager::exists(image))
        _background = ImageManager::sprite(image);
    else
    {
        engine::log("GameLayer: map image [%s] of level %d is missing; the map is blank", image.c_str(),
                    levelIndex + 1);
        _background = engine::Sprite::create();
        _background->setContentSize(Config::shared().get<engine::Size>("levelMapSize"));
    }
    _background->setAnchorPoint(engine::Vec2(0, 0));
    _scroller->addChild(_background, kBackgroundZ);
    const engine::Size size = _background->getContentSize();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    _scroller->setContent(size);
    if (size.width > 0 && size.height > 0)
        _scroller->setScrollScale(std::max(visible.width / size.width, visible.height / size.height));
    _scroller->update(0);
    if (Config::shared().get<bool>("scrollerEnabled"))
        _scroller->setScroll(0.1f, engine::Vec2(0, 0));
}

void GameLayer::loadDecorations(const pugi::xml_node& decorations)
{
    for (pugi::xml_node element : decorations.children())
    {
        // Comments and text between the elements are children too in pugixml, and they describe no
        // decoration.
        if (element.type() != pugi::node_element)
            continue;
        IntrusivePtr<Decoration> decoration = Decoration::createFromXmlNode(element);
        // The depth must be read before addObject, which overwrites it. A nonzero value is
        // restored afterwards as a fixed depth; zero means the decoration is sorted by its height
        // like a unit.
        const int z = decoration->getLocalZOrder();
        addObject(decoration, z);
        if (z != 0)
            decoration->setLocalZOrder(z);
        _decorations.push_back(decoration);
    }
}

void GameLayer::loadParameters(const pugi::xml_node& map)
{
    // Every mode other than normal reads the "hard" block, survival and multiplayer included. A
    // map without the block is read directly, so its own attributes act as the parameters.
    pugi::xml_node params = map.child(_board->getGameMode() == GameMode::normal ? "normal" : "hard");
    if (!params)
        params = map;
    // The cooldown reaches the interface only if setInterface ran before the level was loaded.
    if (_interface && !isScrollOnly())
        _interface->setWaveCooldown(params.attribute("wave_cooldown").as_float(kWaveCooldownDefault));
    _earlyCallMoney = static_cast<unsigned>(earlyCallMoneyMax());
}

// In map units, before the scroll scale. Until a picture is loaded, and again after clear, the
// configured size answers.
engine::Size GameLayer::getMapSize() const
{
    return _background ? _background->getContentSize() : Config::shared().get<engine::Size>("levelMapSize");
}

void GameLayer::excludeTower(const std::string& name)
{
    _excludedTowers.push_back(name);
    if (auto* build = dynamic_cast<MenuCreateTower*>(getMenuCreateTower()))
        build->addExludedTower(name);
}

// Several decorations may share a name, and all of them are returned in load order. The pointers
// are borrowed from the layer's list and end with clear.
std::vector<engine::Node*> GameLayer::getDecorations(const std::string& name)
{
    std::vector<engine::Node*> found;
    for (const IntrusivePtr<Decoration>& decoration : _decorations)
        if (decoration->getName() == name)
            found.push_back(decoration.ptr());
    return found;
}

void GameLayer::loadInGameResources(const std::string& name)
{
    // Does nothing when no loading scene is present.
    if (LoadLevelScene* loading = LoadLevelScene::getInstance())
        loading->loadInGameResources(name);
}

// --- tower places --------------------------------------------------------------------------------------

TowerPlace* GameLayer::placeAt(const engine::Point& point) const
{
    TowerPlace* nearest = nullptr;
    // The places themselves decide whether the point hits them; the distance only settles
    // overlaps. With hits at 30 and 12 the second wins, and on a tie the earlier place stays.
    float best = 999999;
    for (const IntrusivePtr<TowerPlace>& place : _places)
    {
        float distance = 0;
        if (place->checkClick(point, distance) && distance < best)
        {
            best = distance;
            nearest = place.ptr();
        }
    }
    return nearest;
}

// Returns null, and creates nothing, when an existing place already answers to that point.
BoardTowerPlace* GameLayer::addTowerPlace(const TowerPlaseDef& definition)
{
    if (placeAt(definition.position))
        return nullptr;
    IntrusivePtr<TowerPlace> place = TowerPlace::create(definition);
    // The counter only grows, so a name is not reused after a place is erased. It is therefore not
    // the position in the list: after making 0, 1 and 2 and erasing 1, place number 2 sits at
    // position 1.
    const int number = _placesMade++;
    place->setName("towerplace" + toStr(number));
    place->setIndex(number);
    _places.push_back(place);
    addObject(place, kPlaceZ);
    place->setLocalZOrder(kPlaceZ);
    return place.ptr();
}

void GameLayer::eraseTowerPlace(BoardTowerPlace* place)
{
    auto found = std::find_if(_places.begin(), _places.end(),
                              [place](const IntrusivePtr<TowerPlace>& p) { return p.ptr() == place; });
    if (found == _places.end())
        return;
    // Erasing from the list invalidates the iterator and drops the list's reference, so this one
    // keeps the node for removeObject.
    IntrusivePtr<TowerPlace> keep = *found;
    if (_selectedPlace == keep)
        _selectedPlace.reset();
    _places.erase(found);
    removeObject(keep);
}

// Gives the position in the list, which fits getTowerPlace(int), not the number in the place's
// name. When no place is hit the search matches nothing and -1 comes back.
int GameLayer::getTowerPlaceIndex(const engine::Point& point)
{
    TowerPlace* place = placeAt(point);
    for (size_t i = 0; i < _places.size(); ++i)
        if (_places[i].ptr() == place)
            return static_cast<int>(i);
    return -1;
}

std::vector<BoardTowerPlace*> GameLayer::listTowerPlaces()
{
    std::vector<BoardTowerPlace*> places;
    for (const IntrusivePtr<TowerPlace>& place : _places)
        places.push_back(place.ptr());
    return places;
}

BoardTowerPlace* GameLayer::getTowerPlaceInLocation(const engine::Point& point)
{
    return placeAt(point);
}

// The position shifts down when an earlier place is erased, so it should not be kept across
// eraseTowerPlace.
TowerPlace* GameLayer::getTowerPlace(int index) const
{
    return index >= 0 && index < static_cast<int>(_places.size()) ? _places[static_cast<size_t>(index)].ptr()
                                                                   : nullptr;
}

TowerPlace* GameLayer::getTowerPlace(const std::string& name) const
{
    for (const IntrusivePtr<TowerPlace>& place : _places)
        if (place->getName() == name)
            return place.ptr();
    return nullptr;
}

// --- objects -------------------------------------------------------------------------------------------

void GameLayer::addObject(engine::Node* node, int z)
{
    // A node lower on the map gets a higher depth and is drawn in front: height 100 gives -100,
    // height 300 gives -300. The depth is set only at this moment and does not follow later
    // movement by itself.
    _objects->addChild(node, static_cast<int>(-node->getPositionY()));
}

void GameLayer::removeObject(engine::Node* node)
{
    // A null node, or one that hangs under another parent, is left alone.
    if (node && node->getParent() == _objects.ptr())
        _objects->removeChild(node, true);
}

void GameLayer::createEffect(Unit* shooter, Unit* target, const std::string& effectName)
{
    // The opponent's board of a duel draws no shots; the shot visuals come from the effect factory of
    // the units, which lands with the hit visuals.
    if (_board->getGameMode() == GameMode::multiplayer && isScrollOnly())
        return;
}

Unit* GameLayer::getObjectInLocation(const engine::Point& point) const
{
    const std::vector<engine::Node*> children = _objects->getChildren();
    Unit* nearest = nullptr;
    float best = kFarDistance;
    for (engine::Node* child : children)
    {
        // Places, decorations and flying labels share this node, so anything that is not a unit is
        // skipped.
        auto* unit = dynamic_cast<Unit*>(child);
        if (!unit)
            continue;
        const float distance = unit->getPosition().distance(point);
        if (distance < kUnitReach && distance < best)
        {
            best = distance;
            nearest = unit;
        }
    }
    // Bullets take part in the search and are rejected only at the end. A bullet 10 away therefore
    // hides a tower 20 away, and the tap finds nothing.
    if (dynamic_cast<Bullet*>(nearest))
        return nullptr;
    return nearest;
}

// --- selection -----------------------------------------------------------------------------------------

void GameLayer::onClickByObject(Unit* unit)
{
    if (!unit)
        return;
    if (unit->getType() == UnitType::hero)
    {
        if (unit->isState(MachineUnit::state_death))
            return;
        selectHero(unit);
        if (_interface)
            _interface->onClickByHero();
        return;
    }
    if (unit->getType() != UnitType::tower)
        return;
    // A tower opens its menu unless its parameters set showmenu otherwise.
    const bool showMenu = strTo<bool>(unit->getParamCollection().get("showmenu", "yes"));
    BoxMenu* box = _interface ? _interface->getBoxMenu() : nullptr;
    // Opening needs a tower that is not already selected and no item picked in the bonus box. In
    // every other case, such as a second tap on the same tower, the menu closes and the selection
    // is dropped.
    if (showMenu && unit != _selectedUnit && !(box && box->isItemSelected()))
    {
        // The menu must know its tower before it appears.
        if (TowerMenu* menu = getMenuTower())
            menu->setUnit(unit);
        openMenu(_menus[1], unit->getPosition());
        _selectedUnit = unit;
    }
    else
    {
        if (_selectedUnit)
            _selectedUnit->runEvent("ondeselect");
        closeMenuTower();
        _selectedUnit.reset();
    }
    if (_interface)
        _interface->onClickByTower();
}

void GameLayer::onClickByTowerPlace(TowerPlace* place)
{
    if (_interface)
        _interface->onClickByTowerPlace();
    AudioEngine::shared().playEffect(kSoundGameTowerPlaceSelect);
    tutorialEvent("level" + toStr(levelIndex()) + "_selectplace");
}

void GameLayer::markTowerPlaceOnLocation(const engine::Point& point)
{
    // Kept so the old place can be told it lost the selection after the member has changed.
    // Tapping P selects it; P again makes both equal, which closes the menu and clears the
    // selection; Q instead unselects P and selects Q; bare ground closes the menu and unselects P.
    IntrusivePtr<TowerPlace> previous = _selectedPlace;
    _selectedPlace = placeAt(point);
    if ((!_selectedPlace && previous) || (_selectedPlace && _selectedPlace == previous))
    {
        closeMenuCreateTower();
        _selectedPlace.reset();
    }
    if (previous)
        previous->unselected();
    if (_selectedPlace)
        _selectedPlace->selected();
    // While a bonus item is picked, the place is still marked as selected but no menu opens over
    // it.
    BoxMenu* box = _interface ? _interface->getBoxMenu() : nullptr;
    if (!_selectedPlace || (box && box->isItemSelected()))
        return;
    closeMenuTower();
    closeMenuDig();
    // An inactive place has to be dug first, so it gets the dig menu in place of the build menu.
    if (!_selectedPlace->getActive())
    {
        closeMenuCreateTower();
        openMenu(_menus[2], _selectedPlace->getPosition());
    }
    else
        openMenu(_menus[0], _selectedPlace->getPosition());
}

void GameLayer::selectHero(Unit* hero)
{
    // With this setting on, hero selection stays unchanged until the board reports the game as
    // started.
    if (Config::shared().get<bool>("blockHeroesBeforeFirstWave") && !_board->isGameStarted())
        return;
    _selectedHero = hero;
    if (_interface)
        _interface->onSelectHero(hero);
}

// The place is told it is unselected before the reference goes, as nothing else would take its
// mark away.
void GameLayer::onClickBoxMenu()
{
    closeAllMenus();
    _selectedUnit.reset();
    if (_selectedPlace)
        _selectedPlace->unselected();
    _selectedPlace.reset();
    if (_interface)
        _interface->setTouchNormal();
}

// --- menus ---------------------------------------------------------------------------------------------

IntrusivePtr<engine::Node> GameLayer::makeTowerMenu(TowerMenu::Kind kind)
{
    IntrusivePtr<engine::Node> menu;
    switch (kind)
    {
        case TowerMenu::Kind::build:
            menu = MenuCreateTower::create(this).ptr();
            break;
        case TowerMenu::Kind::tower:
            menu = MenuTower::create(this).ptr();
            break;
        case TowerMenu::Kind::dig:
            menu = MenuDig::create(this).ptr();
            break;
    }
    if (!menu)
    {
        engine::log("GameLayer: a tower menu's description cannot be loaded; its slot stands in");
        menu = TowerMenuSlot::create(kind).ptr();
    }
    return menu;
}

// Can run again for a new interface: old nodes leave their parent before the slot is refilled.
// Menus start hidden, and closeMenu relies on visibility to tell whether one is open.
void GameLayer::createMenus()
{
    const TowerMenu::Kind kinds[] = {TowerMenu::Kind::build, TowerMenu::Kind::tower, TowerMenu::Kind::dig};
    for (int i = 0; i < 3; ++i)
    {
        MenuSlot& slot = _menus[i];
        if (slot.node)
            slot.node->removeFromParent();
        slot.node = makeTowerMenu(kinds[i]);
        // A plain pointer to the same object as the node, valid as long as the slot holds the
        // node.
        slot.menu = dynamic_cast<TowerMenu*>(slot.node.ptr());
        TD_ASSERT(slot.menu != nullptr);
        slot.node->setName(kMenuNames[i]);
        slot.node->setVisible(false);
        _interface->addChild(slot.node, kMenuZ);
    }
    if (auto* build = dynamic_cast<MenuCreateTower*>(getMenuCreateTower()))
        for (const std::string& name : _excludedTowers)
            build->addExludedTower(name);
}

// An empty slot, as when no interface was set or it only scrolls, is passed over. The click point
// comes first so that the menu appears for the right spot.
void GameLayer::openMenu(MenuSlot& slot, const engine::Point& mapPoint)
{
    if (!slot.menu)
        return;
    slot.menu->setClickPoint(mapPoint);
    slot.node->setVisible(true);
    slot.menu->appearance();
}

void GameLayer::closeMenu(MenuSlot& slot)
{
    // Only a visible menu runs its disappearance, so a repeated close has no effect.
    if (!slot.menu || !slot.node->isVisible())
        return;
    slot.menu->disappearance();
    slot.node->setVisible(false);
}

void GameLayer::closeAllMenus()
{
    for (MenuSlot& slot : _menus)
        closeMenu(slot);
}

void GameLayer::setInterface(GameInterface* interface)
{
    // The interface is not owned. One that only scrolls gets no menus, so the slots stay empty.
    _interface = interface;
    if (_interface && !isScrollOnly())
        createMenus();
}

// --- the course of the battle --------------------------------------------------------------------------

void GameLayer::startGame()
{
    AudioEngine::shared().playEffect(kSoundGameStart);
    if (_interface)
        _interface->setEnabled(true);
    // The board begins to step only from here; everything loaded before stands still.
    scheduleUpdate();
}

void GameLayer::update(float dt)
{
    // A step can lead to the end of the battle and to the layer's release, so this reference holds
    // it until the frame is finished.
    IntrusivePtr<GameLayer> keep(this);
    // One frame may run no step or several, depending on the time collected; the scheduler's time
    // scale reaches the board through dt alone.
    for (int steps = _steps.add(dt); steps > 0; --steps)
        runStep();
    if (_interface)
        _interface->updateTouchListeners();
}

void GameLayer::runStep()
{
    // The observer sees the count before the step raises it, and before the wave icons move.
    if (_stepObserver)
        _stepObserver(_board->getStepCount());
    if (_interface)
        _interface->updateWaveIcons(FixedSteps::kStep);
    _board->step(FixedSteps::kStep);
}

void GameLayer::onCreateUnit(Unit* unit)
{
    if (unit->getType() == UnitType::tower)
        tutorialEvent("level" + toStr(levelIndex()) + "_buildtower");
    if (unit->getType() == UnitType::creep)
        introduceEnemy(unit->getName());
}

// The key is written only once the panel exists, so a panel that fails to load is tried again at
// the next such enemy. Duels neither show the panel nor mark the enemy as met.
void GameLayer::introduceEnemy(const std::string& name)
{
    const std::string key = "showunitinfo_" + name;
    UserData& record = UserData::shared();
    if (_board->getGameMode() == GameMode::multiplayer || record.get(key, false) ||
        !engine::FileUtils::getInstance()->isFileExist(UnitInfo::kDirectory + name + ".xml"))
        return;
    IntrusivePtr<UnitInfo> panel = UnitInfo::create(name);
    if (!panel)
        return;
    record.write(key, true);
    record.requestSave();
    if (_interface && !isScrollOnly())
        _interface->addChild(panel);
}

void GameLayer::onDeathUnit(Unit* unit)
{
    if (unit->getType() == UnitType::creep && _board->getGameMode() == GameMode::survival)
    {
        // The macros are shared by all descriptions, so the value is set just for this load and
        // erased at once, whether or not the load succeeds.
        xmlLoader::macros::set("score", toStr(_board->getScoreForUnit(unit)));
        IntrusivePtr<engine::Node> fly = xmlLoader::load_node(kScoreFly);
        xmlLoader::macros::erase("score");
        if (fly)
        {
            fly->setPosition(unit->getPosition());
            addObject(fly, 0);
            // Set after addObject, which would replace it. A unit at depth -300 gets its label at
            // -200, in front of it.
            fly->setLocalZOrder(unit->getLocalZOrder() + 100);
            if (auto* extension = dynamic_cast<NodeExt*>(fly.ptr()))
                extension->runEvent("run");
        }
    }
    if (unit->getType() != UnitType::hero)
        return;
    // The selection is dropped before the interface hears of the death, so it no longer sees the
    // dead hero as selected here.
    if (unit == _selectedHero)
        selectHero(nullptr);
    if (_interface && !isScrollOnly())
        _interface->onHeroDead(unit);
}

void GameLayer::onDeathCanceled(Unit* unit)
{
    if (unit->getType() == UnitType::hero && _interface && !isScrollOnly())
        _interface->onHeroResurrected(unit);
}

void GameLayer::onFirstWave()
{
    const std::vector<TripleRoute>& routes = _board->getCreepsRoutes();
    // With a route, the camera flies to its start and the interface starts when the flight ends.
    // Without one it has to be started here, or it would wait for a flight that never comes.
    if (!routes.empty() && !routes.front().main.empty())
        flyCameraAboveMap(routes.front().main.front());
    else if (_interface)
        _interface->onStartGame();
    const std::string level = "level" + toStr(levelIndex());
    tutorialEvent(level + "_enter");
    if (!_board->getHeroes().empty())
        tutorialEvent(level + "_hero");
}

void GameLayer::onStartWave(const WaveInfo& wave)
{
    tutorialEvent("level" + toStr(levelIndex()) + "_startwave" + toStr(static_cast<int>(wave.index)));
    showUserGift(wave.index);
    if (_board->getGameMode() != GameMode::survival)
        return;
    // Present only during the load, so a later description does not pick up this wave's number.
    xmlLoader::macros::set("wave_number", toStr(static_cast<int>(wave.index)));
    IntrusivePtr<engine::Node> alert = xmlLoader::load_node(kWaveAlert);
    xmlLoader::macros::erase("wave_number");
    if (alert)
        addChild(alert);
}

void GameLayer::showUserGift(int wave)
{
    // A window over a duel would hold the player's board while the opponent's plays on.
    if (_board->getGameMode() == GameMode::multiplayer)
        return;
    if (!UserGifts::isDue(_giftPoints, levelIndex(), wave))
        return;
    IntrusivePtr<UserGifts> gift = UserGifts::create();
    // Without a scene there is nowhere to push the window, and the gift is dropped for this wave.
    if (gift && _scene)
        _scene->pushLayer(gift.ptr(), true);
}

void GameLayer::onWaveFinished()
{
    if (_interface && !isScrollOnly())
        _interface->showWaveIcons();
}

bool GameLayer::hasWaveIcons() const
{
    return _interface && !isScrollOnly();
}

void GameLayer::createIconForWave(const std::vector<engine::Point>& route, const WaveInfo& wave, unsigned layer,
                                  const std::vector<std::string>& names, float delay)
{
    if (_interface && !route.empty())
        _interface->createIconForWave(route, wave, layer, names, delay);
}

void GameLayer::createHeroMenu()
{
    if (_interface && !isScrollOnly())
        _interface->createHeroMenu();
}

// The bonus depends on how much of the waiting time has passed and needs an icon, which also gives
// the place for the flying label. Without an icon the wave is still called, but nothing is paid.
void GameLayer::startWave(WaveIcon* icon, float elapsed, float duration)
{
    const int bonus = earlyCallBonus(static_cast<int>(_earlyCallMoney), elapsed, duration);
    if (bonus > 0 && icon)
    {
        ScoreCounter::shared().addMoney(kMoneyGear, bonus, false);
        createAddMoneyNodeForWave(bonus, icon->getPosition());
    }
    _board->resumeWaves();
    if (_interface && !isScrollOnly())
        _interface->removeIconsForWave();
    AudioEngine::shared().playMusic(kMusicGameBattle, true);
    tutorialEvent("level" + toStr(levelIndex()) + "_startwave");
}

void GameLayer::createAddMoneyNodeForWave(int amount, const engine::Point& point)
{
    if (amount == 0)
        return;
    xmlLoader::macros::set("scores", toStr(amount));
    // The point goes in as a macro, so the description places the label; no position is set on the
    // node afterwards.
    xmlLoader::macros::set("position", pointToStr(point));
    IntrusivePtr<engine::Node> fly = xmlLoader::load_node(kMoneyForWave);
    xmlLoader::macros::erase("scores");
    xmlLoader::macros::erase("position");
    if (fly && _interface && !isScrollOnly())
        _interface->addChild(fly);
}

// --- the end -------------------------------------------------------------------------------------------

void GameLayer::onFinishGame(const FinishLevelParams& params)
{
    const bool victory = params.lives > 0;
    // The lambda copies the parameters, because the reference is gone by the time the timer fires.
    // showEndOfBattle below still runs first: menus and touches are shut off at once and the
    // window follows after the delay.
    scheduleOnce([this, params](float) { openStatisticWindow(params); }, kResultDelay, "statistic");
    showEndOfBattle(victory);
}

// An interface that only scrolls has no menus or touches to shut off, but the sound and the record
// are handled all the same.
void GameLayer::showEndOfBattle(bool victory)
{
    if (!isScrollOnly())
    {
        closeAllMenus();
        if (_interface)
        {
            _interface->setTouchDisabled();
            _interface->setEnabled(false);
        }
    }
    AudioEngine::shared().playEffect(victory ? kSoundGameFinishSuccess : kSoundGameFinishFailed);
    UserData& record = UserData::shared();
    record.write("lastgameresult", victory ? 2 : 1);
    if (victory)
        record.write("gamewincounter", record.get("gamewincounter", 0) + 1);
    record.requestSave();
}

void GameLayer::onLevelFinished(const FinishLevelParams& params)
{
    if (_scene)
        _scene->onLevelFinished(params);
}

void GameLayer::openStatisticWindow(const FinishLevelParams& params)
{
    // The board keeps stepping during the short delay before this window; the steps end here.
    unscheduleUpdate();
    if (_scene)
        _scene->openResultWindow(params);
    requestInterstitial();
    // Stopped first, so the result tune, played as an effect, does not sound over the battle
    // music.
    AudioEngine::shared().stopMusic();
    AudioEngine::shared().playEffect(params.lives > 0 ? kMusicVictory : kMusicDefeat);
}

void GameLayer::requestInterstitial()
{
    // One request, and only where advertising is on and the player has not bought it off.
    if (UserData::shared().get("unshowad", 0) != 0 || !Config::shared().get<bool>("useAds") || !_scene)
        return;
    _scene->requestInterstitial(kInterstitialDelay);
}

// --- camera, speed, shake ------------------------------------------------------------------------------

engine::Point GameLayer::convertToGameSpase(const engine::Point& screenPoint) const
{
    return _objects->convertToNodeSpace(screenPoint);
}

// Works in screen units along the axis where the scaled map overhangs more. With a 1000 by 800
// screen and a 2000 by 1000 map at scale 0.8 the map is 1600 by 800, so it moves sideways. A point
// at x 1500 lies at 1200, past the middle, so the flight goes from -600 to 0.
void GameLayer::flyCameraAboveMap(const engine::Point& point)
{
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float W = visible.width, H = visible.height;
    const float scale = _scroller->getScrollScale() * getScaleX();
    const engine::Size map = getMapSize();
    const float w = map.width * scale, h = map.height * scale;
    const bool wide = h / H - w / W < 0;
    const engine::Point q = point * _scroller->getScrollScale();
    engine::Point from(0, 0);
    if (wide && q.x > W / 2)
        from = engine::Point(W - w, 0);
    else if (!wide && q.y > H / 2)
        from = engine::Point(0, H - h);
    // A map shorter than the screen is held against the top edge at both ends of the flight.
    if (h < H)
        from.y = H - h;
    engine::Point to = wide ? (from.x < 0 ? engine::Point(0, 0) : engine::Point(W - w, 0))
                            : (from.y < 0 ? engine::Point(0, 0) : engine::Point(0, H - h));
    if (h < H)
        to.y = H - h;
    // Any earlier movement would fight with the new start position.
    _scroller->stopAllActions();
    _scroller->setPosition(from);
    auto flight = engine::EaseInOut::create(engine::MoveTo::create(kCameraFlight, to), 2);
    // The interface starts only when the flight has run to its end; stopping the scroller's
    // actions earlier skips this call.
    auto done = engine::CallFunc::create([this] {
        _cameraFlown = true;
        if (_interface)
            _interface->onStartGame();
    });
    _scroller->runAction(engine::Sequence::create(engine::DelayTime::create(kCameraDelay), flight, done));
}

void GameLayer::setFastMode(bool on)
{
    _fastMode = on;
    // The scale acts on everything the shared scheduler drives, not only on this layer, which is
    // why onExit and the destructor set it back.
    engine::Director::getInstance()->getScheduler()->setTimeScale(
        on ? Config::shared().get<float>("speedRate") : 1.f);
}

void GameLayer::shake(float strength)
{
    // Strength stretches both distance and time: at 1 the basic move is 2 units and each of the 15
    // moves takes 0.05, 0.75 in all; at 2 both double. The vertical and the horizontal moves each
    // add up to zero, so the layer ends where it began.
    const float a = 2 * strength, t = 0.05f * strength;
    const engine::Vec2 moves[] = {{0, a},         {0, -2 * a},   {0, a},     {-0.5f * a, 0}, {a, 0},
                                  {-0.5f * a, 0}, {0, 2 * a},    {0, -4 * a}, {0, 2 * a},     {-0.75f * a, 0},
                                  {1.5f * a, 0},  {-0.75f * a, 0}, {0, -2 * a}, {0, 4 * a},     {0, -2 * a}};
    std::vector<engine::FiniteTimeAction*> steps;
    for (const engine::Vec2& move : moves)
        steps.push_back(engine::MoveBy::create(t, move));
    runAction(engine::Sequence::create(steps));
}

bool GameLayer::setProperty(const std::string& name, const std::string& value)
{
    if (name == "shake")
    {
        shake(strTo<float>(value));
        return true;
    }
    return LayerExt::setProperty(name, value);
}

void GameLayer::playBattleMusic()
{
    // The choice follows the board, so coming back to a battle under way brings back the battle
    // track and not the calm one.
    AudioEngine::shared().playMusic(_board->isGameStarted() ? kMusicGameBattle : kMusicGamePeace, true);
}

void GameLayer::onEnter()
{
    LayerExt::onEnter();
    platform::PlatformServices::shared().showBanner(false);
    playBattleMusic();
    AudioEngine::shared().resumeAllEffects();
    // onExit resets the time scale but keeps the flag, so the chosen speed returns with the layer.
    if (_fastMode)
        setFastMode(true);
}

void GameLayer::onExit()
{
    // Undoes what holds only while the battle is on screen: the blur, the hidden banner and the
    // time scale.
    setIsUseBlur(false);
    platform::PlatformServices::shared().showBanner(true);
    engine::Director::getInstance()->getScheduler()->setTimeScale(1);
    LayerExt::onExit();
}

// --- helpers -------------------------------------------------------------------------------------------

void GameLayer::clear()
{
    // Places go first, while the objects node they hang under still exists. The selections are
    // dropped too, since their references would keep removed nodes alive.
    for (const IntrusivePtr<TowerPlace>& place : _places)
        removeObject(place);
    _places.clear();
    _selectedPlace.reset();
    _selectedUnit.reset();
    _selectedHero.reset();
    closeAllMenus();
    hideRadius(_objects.ptr());
    unscheduleUpdate();
    if (_background)
        _background->removeFromParent();
    _background.reset();
    if (_objects)
        _objects->removeFromParent();
    _objects.reset();
    _decorations.clear();
    removeAllChildren();
}

// Counts from zero, and the tutorial events use it unchanged: the first level sends names such as
// level0_enter, while its picture is map1.
int GameLayer::levelIndex() const
{
    return _board->getCurrentLevelIndex();
}

bool GameLayer::isScrollOnly() const
{
    // False when there is no interface at all, so callers that go on to use the interface test the
    // pointer as well.
    return _interface && _interface->getIsOnlyScroll();
}
