/*
 * Builds and runs the controls over the battlefield and turns taps and keys into calls on the game
 * layer, the scene and the board. A tap on a skill button closes the other menus, arms the button
 * and requests a touch mode; useSkillAt then spends the skill at a point of the map and starts the
 * cooldown. The shared state is _armedButton with the requested and the current touch mode, which
 * the skill, hero and tower handlers read or change. In scroll-only mode init creates no menu, so
 * several methods check for null.
 */
#include "scenes/gamegs/GameInterface.h"

#include "engine/action/ColorActions.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/EaseActions.h"
#include "engine/action/EaseBounceOut.h"
#include "engine/action/InstantActions.h"
#include "engine/action/TransformActions.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/label/Label.h"
#include "engine/menu/MenuItemLabel.h"
#include "engine/scheduler/Scheduler.h"
#include "game/GameMode.h"
#include "game/WaveInfo.h"
#include "game/gameboard.h"
#include "ml/Config.h"
#include "ml/Conversions.h"
#include "ml/DebugIDs.h"
#include "ml/ImageManager.h"
#include "scenes/gamegs/BattleTutorial.h"
#include "scenes/gamegs/BoxMenu.h"
#include "scenes/gamegs/GameLayer.h"
#include "scenes/gamegs/GameScene.h"
#include "scenes/gamegs/HeroIcon.h"
#include "scenes/gamegs/MenuItemCooldown.h"
#include "scenes/gamegs/WaveIcon.h"
#include "support/ScoreCounter.h"

namespace
{
const char* const kDescription = "ini/gamescene/interface.xml";
const char* const kBoxMenu = "ini/gamescene/boxmenu.xml";
const char* const kHeroIcon = "ini/gamescene/heroicon.xml";
const int kMenuZ = 99;
const int kWaveIconZ = 100;
const int kFeedbackZ = 9;
const float kFeedbackTime = 0.5f;
const uint8_t kFeedbackOpacity = 128;
// The test keys' speed beyond the digits.
const float kTestFastestRate = 99;

std::string folder()
{
    return Config::shared().get("resourceGameSceneFolder");
}
}  // namespace

GameInterface::GameInterface() = default;

GameInterface::~GameInterface() = default;

bool GameInterface::init(GameLayer* layer, GameScene* scene, bool scrollOnly)
{
    if (!engine::Node::init() || !NodeExt::init())
        return false;
    setName("interface");
    _layer = layer;
    _scene = scene;
    _scrollOnly = scrollOnly;
    // Without a layer the interface is an empty named node; in scroll-only mode it gets only the
    // touch listeners and the scroll data.
    if (!layer)
        return true;
    _scrollInfo = ScrollTouchInfo::create();
    _scrollInfo->node = layer->getMainLayer();
    createListeners();
    if (scrollOnly)
        return true;
    createMenu();
    createDevMenu();
    createStandartButtons();
    createSkillButtons();
    createBoxMenu();
    if (Config::shared().get<bool>("useRateSpeedButton"))
        createRateButton();
    _keyListener = engine::EventListenerKeyboard::create();
    _keyListener->onKeyReleased = [this](engine::EventKeyboard::KeyCode key, engine::Event* event) {
        onKeyReleased(key, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_keyListener,
                                                                                                this);
    // Loaded after the named children exist. Its parameters also hold the places of the hero
    // buttons, so createHeroMenu has to come after init.
    load(kDescription);
    return true;
}

// --- construction --------------------------------------------------------------------------------------

void GameInterface::createMenu()
{
    _menu = engine::Menu::create();
    _menu->setName("menu");
    _menu->setEnabled(false);
    _menu->setPosition(engine::Vec2(0, 0));
    addChild(_menu, kMenuZ);
}

// Each button sends its key code to onKeyReleased, so it behaves as the key itself would. They
// form a column from y = 60 in steps of 30, the twelfth at 60 + 11 * 30 = 390.
void GameInterface::createDevMenu()
{
    if (!DebugIDs::shared().isTestDevice() || !DebugIDs::shared().isTestModeActive())
        return;
    engine::Menu* dev = engine::Menu::create();
    dev->setName("devmenu");
    dev->setPosition(engine::Vec2(0, 0));
    engine::Label* level = engine::Label::createWithSystemFont("Level #", "Arial", 43 * 0.3f);
    level->setName("devMenuLevelNumber");
    level->setAnchorPoint(engine::Vec2(0, 0.5f));
    level->setPosition(5, engine::Director::getInstance()->getVisibleSize().height - 20);
    addChild(level, kMenuZ + 1);
    using Key = engine::EventKeyboard::KeyCode;
    const std::pair<const char*, Key> keys[] = {
        {"R 1", Key::KEY_1}, {"R 2", Key::KEY_2},  {"R 3", Key::KEY_3},   {"R 4", Key::KEY_4},
        {"R 5", Key::KEY_5}, {"R 6", Key::KEY_6},  {"R 7", Key::KEY_7},   {"R 8", Key::KEY_8},
        {"R 9", Key::KEY_9}, {"R 0", Key::KEY_0},  {"R 99", Key::KEY_F9}, {"WIN", Key::KEY_F10},
    };
    float y = 60;
    for (const auto& [caption, key] : keys)
    {
        engine::Label* label = engine::Label::createWithSystemFont(caption, "Arial", 18);
        // The init-capture copies the key code: before C++20 a lambda cannot capture a structured
        // binding by its name.
        auto* item = engine::MenuItemLabel::create(label, [this, code = key](engine::Ref*) {
            onKeyReleased(code, nullptr);
        });
        if (std::string(caption) == "WIN")
            item->setScale(1.5f);
        item->setPosition(40, y);
        y += 30;
        dev->addChild(item);
    }
    addChild(dev, kMenuZ + 1);
}

void GameInterface::createStandartButtons()
{
    _pause = mlMenuItem::create(folder() + "icon_pause.png", [this](engine::Ref* sender) {
        if (_scene)
            _scene->openPause(sender);
    });
    _pause->setName("pause");
    _menu->addChild(_pause);
}

// The two buttons take turns: the visible one shows the speed a tap switches to. At first only the
// x2 button is shown.
void GameInterface::createRateButton()
{
    _rateNormal = mlMenuItem::create(folder() + "speed_button_x1.png",
                                     [this](engine::Ref* sender) { menuFastModeEnabled(sender, false); });
    _rateNormal->setName("ratenormal");
    _rateNormal->setVisible(false);
    _menu->addChild(_rateNormal);
    _rateFast = mlMenuItem::create(folder() + "speed_button_x2.png",
                                   [this](engine::Ref* sender) { menuFastModeEnabled(sender, true); });
    _rateFast->setName("ratefast");
    _menu->addChild(_rateFast);
}

// One image name gives three files: "button_desant_2" becomes "button_desant_2_1.png",
// "button_desant_2.png" and "button_desant_2_3.png" in the game scene folder. The cooldown is that
// of level 0, and the button starts disabled.
IntrusivePtr<MenuItemCooldown> GameInterface::makeSkillButton(const std::string& name, const std::string& image,
                                                              const std::string& skill, const std::string& burst,
                                                              SkillKind kind)
{
    IntrusivePtr<MenuItemCooldown> button = MenuItemCooldown::create(
        folder() + image + "_1.png", folder() + image + ".png", skillCooldown(skill, 0),
        [this, kind](engine::Ref* sender) { menuSkill(sender, kind); }, folder() + image + "_3.png");
    button->setName(name);
    button->setSound("##sound_button##");
    button->setAnimationOnFull(burst);
    button->setEnabled(false);
    _menu->addChild(button);
    return button;
}

void GameInterface::createSkillButtons()
{
    // The picture numbers run against the order of the buttons, and the bomb takes its cooldown
    // from the skill "airplane", the stem of the unit names in useSkillAt.
    _desant = makeSkillButton("desant", "button_desant_2", "desant", "airstike_animation1", skill_desant);
    _bomb = makeSkillButton("bomb", "button_desant_1", "airplane", "airstike_animation2", skill_bomb);
}

void GameInterface::createBoxMenu()
{
    const bool duel = _layer->getGameBoard()->getGameMode() == GameMode::multiplayer;
    _boxMenu = BoxMenu::create(_layer, duel ? "ini/gamescene/online_boxmenu.xml" : kBoxMenu);
    if (_boxMenu)
        addChild(_boxMenu, kMenuZ);
}

float GameInterface::skillCooldown(const std::string& skill, unsigned level) const
{
    return _layer->getGameBoard()->getSkillParams().getCooldown(skill, static_cast<int>(level), 0.f);
}

engine::Point GameInterface::buttonPosition(const std::string& parameter) const
{
    return strTo<engine::Point>(_params.get(parameter, "0x0"));
}

// --- heroes --------------------------------------------------------------------------------------------

void GameInterface::createHeroMenu()
{
    const bool duel = _layer->getGameBoard()->getGameMode() == GameMode::multiplayer;
    const std::string file = duel ? "ini/gamescene/online_heroicon.xml" : kHeroIcon;
    const GameBoard::Units& heroes = _layer->getGameBoard()->getHeroes();
    // May run again when heroes are added: a hero that has a button is skipped. Numbers follow the
    // board's list, so the first hero gets the button "hero1" at the place given by
    // "button_hero1".
    for (size_t i = 0; i < heroes.size(); ++i)
    {
        Unit* hero = heroes[i].ptr();
        if (_heroButtons.count(hero))
            continue;
        IntrusivePtr<HeroIcon> button =
            HeroIcon::create(hero->getName(), file, [this](engine::Ref* sender) { menuHero(sender); });
        if (!button)
            continue;
        button->setEnabled(true);
        button->setName("hero" + toStr(static_cast<int>(i + 1)));
        button->setHero(hero);
        _menu->addChild(button);
        _heroButtons[hero] = button;
        createHeroSkillMenu(hero);
        button->setPosition(buttonPosition("button_hero" + toStr(static_cast<int>(i + 1))));
    }
    _layer->runEvent("showheromenu");
    // Skill buttons that appear after the battle has begun missed onStartGame, so they are started
    // here.
    if (_layer->getGameBoard()->isGameStarted())
        for (auto& [hero, buttons] : _heroSkillButtons)
            for (const IntrusivePtr<MenuItemCooldown>& button : buttons)
                button->run();
}

void GameInterface::createHeroSkillMenu(Unit* hero)
{
    // A hero's skill buttons come with the heroes' active skills.
    _heroSkillButtons[hero];
}

HeroIcon* GameInterface::getHeroButton(Unit* hero) const
{
    auto found = _heroButtons.find(hero);
    return found != _heroButtons.end() ? found->second.ptr() : nullptr;
}

// The choice before and after the call is compared: with hero A selected, a tap on A leaves A
// selected, which counts as a request to deselect, while a tap on B changes the choice and enters
// hero mode. A choice the layer refuses looks unchanged too and ends the same way.
void GameInterface::menuHero(engine::Ref* sender)
{
    auto* button = dynamic_cast<HeroIcon*>(sender);
    Unit* previous = _layer->getSelectedHero();
    _layer->selectHero(button ? button->getHero() : nullptr);
    if (_boxMenu)
        _boxMenu->close();
    if (_layer->getSelectedHero() == previous)
    {
        _layer->selectHero(nullptr);
        setTouchNormal();
    }
    else
        setTouchHero();
}

// Marks the chosen hero's button and clears the marks of the others; null clears them all. Only
// hero mode is ended here, so an armed skill keeps its own mode.
void GameInterface::onSelectHero(Unit* hero)
{
    for (auto& [unit, button] : _heroButtons)
        button->showCancel(unit == hero);
    if (hero)
        setTouchHero();
    else if (_currentMode == touch_hero)
        setTouchNormal();
}

// A dead hero's skill buttons are stopped, and one that was armed is disarmed, so a later tap
// cannot use it. onHeroResurrected starts them again.
void GameInterface::onHeroDead(Unit* hero)
{
    auto found = _heroSkillButtons.find(hero);
    if (found == _heroSkillButtons.end())
        return;
    for (const IntrusivePtr<MenuItemCooldown>& button : found->second)
    {
        button->stop();
        if (button == _armedButton)
        {
            _armedButton.reset();
            if (_currentMode == touch_heroskill)
                setTouchNormal();
        }
    }
}

void GameInterface::onHeroResurrected(Unit* hero)
{
    auto found = _heroSkillButtons.find(hero);
    if (found == _heroSkillButtons.end())
        return;
    for (const IntrusivePtr<MenuItemCooldown>& button : found->second)
        button->run();
}

// --- skills --------------------------------------------------------------------------------------------

MenuItemCooldown* GameInterface::getSkillButton(SkillKind kind) const
{
    return kind == skill_desant ? _desant.ptr() : kind == skill_bomb ? _bomb.ptr() : nullptr;
}

void GameInterface::menuSkill(engine::Ref* sender, SkillKind kind)
{
    auto* button = dynamic_cast<MenuItemCooldown*>(sender);
    if (_boxMenu)
        _boxMenu->close();
    // Other open menus and selections are dropped so they do not compete with the skill for the
    // next tap.
    _layer->closeMenuDig();
    _layer->closeMenuCreateTower();
    _layer->closeMenuTower();
    _layer->resetSelectedPlace();
    _layer->selectUnit(nullptr);
    if (button && button == _armedButton)
    {
        button->showCancel(false);
        _armedButton.reset();
        setTouchNormal();
    }
    else if (button)
    {
        // Normal mode comes first, so a switch straight from one skill to another leaves the
        // former mode before the new one is requested.
        setTouchNormal();
        updateTouchListeners();
        button->showCancel(true);
        setTouchSkill(button, kind);
        if (_requestedMode != touch_normal)
            _armedButton = button;
    }
    tutorialEvent("clickskillbutton");
}

void GameInterface::setTouchSkill(MenuItemCooldown* sender, SkillKind kind)
{
    switch (kind)
    {
        case skill_desant:
            _requestedMode = touch_desant;
            return;
        case skill_bomb:
            _requestedMode = touch_bomb;
            return;
        case skill_hero:
            // Hero skills arm through the heroes' own skills.
            _requestedMode = touch_heroskill;
            return;
    }
    TD_ASSERT(kind == skill_desant || kind == skill_bomb || kind == skill_hero);
}

void GameInterface::resetSkillButtons()
{
    if (!_menu)
        return;
    _armedButton.reset();
    for (MenuItemCooldown* button : {_desant.ptr(), _bomb.ptr()})
        if (button)
            button->showCancel(false);
    for (auto& [hero, buttons] : _heroSkillButtons)
        for (const IntrusivePtr<MenuItemCooldown>& button : buttons)
            button->showCancel(false);
}

// Spends a skill at a tapped point. The board works in map coordinates, while the forbidden mark
// needs the screen point, so both are kept.
void GameInterface::useSkillAt(const engine::Point& screenPoint, SkillKind kind)
{
    GameBoard* board = _layer->getGameBoard();
    const engine::Point point = _layer->convertToGameSpase(screenPoint);
    std::string name;
    if (kind == skill_desant)
        name = "desant";
    else if (kind == skill_bomb)
    {
        const float reach = board->getSkillParams().distanceToRoad;
        // Land routes are tried first, so a point within reach of both kinds gets
        // "airplane_earth". Away from every route the name stays empty.
        if (checkPointOnRoute(board->getCreepsRoutes(), point, reach, kUnitLayerEarth))
            name = "airplane_earth";
        else if (checkPointOnRoute(board->getCreepsRoutes(), point, reach, kUnitLayerSea))
            name = "airplane_water";
    }
    // An empty name stops before the board is asked. On refusal the cooldown, armed button and
    // mode stay untouched, so the player can try another place.
    if (name.empty() || !board->createActiveSkillUnit(name, point, 0, 1))
    {
        onForbiddenTouch(screenPoint);
        return;
    }
    MenuItemCooldown* button = getSkillButton(kind);
    if (button)
        button->run();
    tutorialEvent(kind == skill_desant ? "usedesant" : "useairbomb");
    _armedButton.reset();
    setTouchNormal();
}

void GameInterface::onTouchSkillEnded(engine::Touch* touch, engine::Event* event, SkillKind kind)
{
    // The hero may have died between arming and tapping, which clears _armedButton in onHeroDead.
    if (kind == skill_hero && !_armedButton)
    {
        setTouchNormal();
        return;
    }
    useSkillAt(touch->getLocation(), kind);
}

// Starts the skill buttons with run, the same call that follows a use, so a skill's cooldown
// counts from the start of the battle as well.
void GameInterface::onStartGame()
{
    setTouchNormal();
    if (_menu)
        _menu->setEnabled(true);
    for (MenuItemCooldown* button : {_desant.ptr(), _bomb.ptr()})
        if (button)
            button->run();
    for (auto& [hero, buttons] : _heroSkillButtons)
        for (const IntrusivePtr<MenuItemCooldown>& button : buttons)
            button->run();
}

// Other modes survive: an armed skill is not dropped by this call.
void GameInterface::onClickByTower()
{
    if (_currentMode == touch_hero)
        setTouchNormal();
}

void GameInterface::onClickByTowerPlace()
{
    if (_currentMode == touch_hero)
        setTouchNormal();
}

// --- speed, enabling -----------------------------------------------------------------------------------

void GameInterface::menuFastModeEnabled(engine::Ref* sender, bool on)
{
    // The buttons exist only when the configuration asks for them; the layer is told the speed
    // either way.
    if (_rateFast)
        _rateFast->setVisible(!on);
    if (_rateNormal)
        _rateNormal->setVisible(on);
    _layer->setFastMode(on);
}

// Scales the director's shared scheduler, so everything timed by it changes speed, not only the
// battle: 2 doubles it and 0 halts it.
void GameInterface::setSpeedRate(float rate)
{
    engine::Director::getInstance()->getScheduler()->setTimeScale(rate);
}

// _enabled also gates the hot keys in onKeyReleased. The tower menus close whether the interface
// is switched on or off.
void GameInterface::setEnabled(bool on)
{
    _enabled = on;
    if (_menu)
        _menu->setEnabled(on);
    if (_boxMenu)
        _boxMenu->setEnabled(on);
    _layer->closeMenuCreateTower();
    _layer->closeMenuTower();
    _layer->closeMenuDig();
}

// --- wave icons ----------------------------------------------------------------------------------------

void GameInterface::createIconForWave(const std::vector<engine::Point>& routePoints, const WaveInfo& wave,
                                      unsigned routeType, const std::vector<std::string>& unitNames, float delay)
{
    // Guards routePoints.front(), which is undefined on an empty list; a scroll-only interface
    // shows no icons.
    if (_scrollOnly || routePoints.empty())
        return;
    GameLayer* layer = _layer;
    IntrusivePtr<WaveIcon> icon = WaveIcon::create(
        layer, routePoints.front(), delay, _waveCooldown,
        [layer](WaveIcon* sender, float elapsed, float duration) { layer->startWave(sender, elapsed, duration); },
        routeType);
    if (!icon)
        return;
    _waveIcons.push_back(icon);
    addChild(icon, kWaveIconZ);
    // A zero step brings the icon up to date at once instead of at the next updateWaveIcons.
    icon->update(0);
    tutorialEvent("level" + toStr(layer->getGameBoard()->getCurrentLevelIndex()) + "_waveicon");
}

void GameInterface::showWaveIcons()
{
    for (const IntrusivePtr<WaveIcon>& icon : _waveIcons)
        icon->setActive(true);
}

void GameInterface::removeIconsForWave()
{
    // The list is moved out before any icon is removed, so calls made during the removal find
    // _waveIcons already empty.
    std::vector<IntrusivePtr<WaveIcon>> icons = std::move(_waveIcons);
    _waveIcons.clear();
    for (const IntrusivePtr<WaveIcon>& icon : icons)
        icon->removeFromParent();
}

void GameInterface::updateWaveIcons(float dt)
{
    // An icon's update may start its wave, and that may remove icons from _waveIcons. The copy
    // keeps the loop and the icons valid, and the parent test skips those removed meanwhile.
    const std::vector<IntrusivePtr<WaveIcon>> icons = _waveIcons;
    for (const IntrusivePtr<WaveIcon>& icon : icons)
        if (icon->getParent() == this)
            icon->update(dt);
}

// --- feedback ------------------------------------------------------------------------------------------

void GameInterface::onEmptyTouch(const engine::Point& point)
{
    showFeedback(folder() + "empty_touch.png", point, false);
}

void GameInterface::onForbiddenTouch(const engine::Point& point)
{
    showFeedback(folder() + "icon_x.png", point, true);
}

void GameInterface::showFeedback(const std::string& image, const engine::Point& point, bool bounce)
{
    if (!ImageManager::exists(image))
        return;
    IntrusivePtr<engine::Sprite> sprite = ImageManager::sprite(image);
    sprite->setName(bounce ? "forbidden_touch" : "empty_touch");
    sprite->setPosition(convertToNodeSpace(point));
    sprite->setScale(0);
    // Grow and fade run side by side for half a second; the sequence removes the sprite when it
    // has grown, at opacity 128 of 255.
    engine::ActionInterval* grow = engine::ScaleTo::create(kFeedbackTime, 1);
    if (bounce)
        grow = engine::EaseBounceOut::create(grow);
    sprite->runAction(engine::Sequence::create(grow, engine::RemoveSelf::create()));
    sprite->runAction(engine::FadeTo::create(kFeedbackTime, kFeedbackOpacity));
    addChild(sprite, kFeedbackZ);
}

// --- keys ----------------------------------------------------------------------------------------------

void GameInterface::onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event)
{
    // Pause comes first and works even when the interface is disabled. In test mode a key that
    // testKey takes never reaches the hot keys.
    if (key == engine::EventKeyboard::KeyCode::KEY_ESCAPE || key == engine::EventKeyboard::KeyCode::KEY_BACK)
    {
        if (_scene)
            _scene->openPause(this);
        return;
    }
    if (DebugIDs::shared().isTestDevice() && DebugIDs::shared().isTestModeActive() && testKey(key))
        return;
    if (_enabled)
        pressHotkey(key);
}

bool GameInterface::testKey(engine::EventKeyboard::KeyCode key)
{
    using Key = engine::EventKeyboard::KeyCode;
    // Relies on the ten digit codes being consecutive: KEY_3 gives 3, so time runs at three times
    // the speed, and KEY_0 gives 0 and halts it.
    const int digit = static_cast<int>(key) - static_cast<int>(Key::KEY_0);
    if (digit >= 0 && digit <= 9)
    {
        setSpeedRate(static_cast<float>(digit));
        return true;
    }
    if (key == Key::KEY_F9)
    {
        setSpeedRate(kTestFastestRate);
        return true;
    }
    if (key == Key::KEY_F10 || key == Key::KEY_F11)
    {
        // The lives are set to zero before the game is finished, so the board ends it with none
        // left.
        if (key == Key::KEY_F11)
            ScoreCounter::shared().setMoney(kMoneyLives, 0, false);
        _layer->getGameBoard()->finishGame();
        return true;
    }
    return false;
}

bool GameInterface::pressHotkey(engine::EventKeyboard::KeyCode key)
{
    // The key table belongs to the scene, so without one no hot key works.
    if (!_scene)
        return false;
    engine::MenuItem* item = _scene->getHotkeys().find(this, key);
    if (!item)
        return false;
    item->activate();
    return true;
}
