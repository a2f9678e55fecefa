#pragma once
// The controls of a battle ("interface"), over its game layer: the pause and speed buttons, the two
// global skills with their cool-downs (paratroopers, an air strike), the hero buttons, the wave icons
// that call the next wave early, the bonus-item box and the hot keys. Touches on the battlefield go
// through one of five listeners, chosen by a small touch-mode machine: normal play (scroll and zoom the
// map, tap places, towers and heroes), aiming one of the two global skills, a hero waiting for where to
// go, aiming a hero's skill, or nothing at all. A requested mode takes effect on the next
// updateTouchListeners (every frame, and after button presses). The opponent's interface in a duel is
// scroll-only: it scrolls that map and nothing else.
#include <map>
#include <string>
#include <vector>

#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchAllAtOnce.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/menu/Menu.h"
#include "engine/node/Node.h"
#include "ml/IntrusivePtr.h"
#include "ml/MenuItem.h"
#include "ml/NodeExt.h"
#include "ml/ScrollTouchInfo.h"

class BoxMenu;
class GameLayer;
class GameScene;
class HeroIcon;
class MenuItemCooldown;
class Unit;
class WaveIcon;
struct WaveInfo;

class GameInterface : public engine::Node, public NodeExt
{
public:
    enum TouchMode
    {
        touch_normal = 0,
        touch_desant = 1,
        touch_bomb = 2,
        touch_hero = 3,
        touch_heroskill = 4,
        touch_disabled = 5,
    };
    enum SkillKind
    {
        skill_desant = 0,
        skill_bomb = 1,
        skill_hero = 2,
    };
    // A tap ends within this distance of where it began (map units); a longer drag scrolls.
    static constexpr float kTapDistance = 50;
    // A hero goes where a touch ends that moved at most this far on screen.
    static constexpr float kHeroTapDistance = 100;

    TD_DECLARE_CREATE(GameInterface)
    GameInterface();
    ~GameInterface() override;
    bool init(GameLayer* layer, GameScene* scene, bool scrollOnly);
    engine::Node* as_node_pointer() override { return this; }

    bool getIsOnlyScroll() const { return _scrollOnly; }
    void setIsOnlyScroll(bool on) { _scrollOnly = on; }
    float getWaveCooldown() const { return _waveCooldown; }
    void setWaveCooldown(float seconds) { _waveCooldown = seconds; }
    bool getEnabled() const { return _enabled; }
    // Also the menu and the box; the tower menus close.
    void setEnabled(bool on);
    BoxMenu* getBoxMenu() const { return _boxMenu.ptr(); }
    engine::Menu* getMenu() const { return _menu.ptr(); }

    // --- touch modes: each only requests the mode (arming a melee hero skill acts at once)
    void setTouchNormal() { _requestedMode = touch_normal; }
    void setTouchDisabled() { _requestedMode = touch_disabled; }
    void setTouchHero() { _requestedMode = touch_hero; }
    void setTouchSkill(MenuItemCooldown* sender, SkillKind kind);
    void updateTouchListeners();
    TouchMode getTouchMode() const { return _currentMode; }
    TouchMode getRequestedTouchMode() const { return _requestedMode; }
    bool isSkillAiming() const { return _skillAiming; }

    // --- battlefield touches
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event);
    bool onTouchSkillBegan(engine::Touch* touch, engine::Event* event) { return true; }
    void onTouchSkillEnded(engine::Touch* touch, engine::Event* event, SkillKind kind);
    void onTouchSkillCanceled(engine::Touch* touch, engine::Event* event) { setTouchNormal(); }
    bool onTouchHeroBegan(engine::Touch* touch, engine::Event* event);
    void onTouchHeroMoved(engine::Touch* touch, engine::Event* event);
    void onTouchHeroEnded(engine::Touch* touch, engine::Event* event);
    void onTouchHeroCanceled(engine::Touch* touch, engine::Event* event);
    bool scrollBegan(const std::vector<engine::Touch*>& touches);
    bool scrollMoved(const std::vector<engine::Touch*>& touches);
    bool scrollEnded(const std::vector<engine::Touch*>& touches);

    // --- what the game layer tells
    void onClickByTower();
    void onClickByHero() { setTouchHero(); }
    void onClickByTowerPlace();
    void onSelectHero(Unit* hero);
    void onHeroDead(Unit* hero);
    void onHeroResurrected(Unit* hero);
    // After the camera's flight: normal touches, and the skills begin to charge.
    void onStartGame();
    void showWaveIcons();
    void removeIconsForWave();
    // One step of the wave icons' countdowns.
    void updateWaveIcons(float dt);

    // --- what the board tells
    void createHeroMenu();
    void createIconForWave(const std::vector<engine::Point>& routePoints, const WaveInfo& wave,
                           unsigned routeType, const std::vector<std::string>& unitNames, float delay);
    const std::vector<IntrusivePtr<WaveIcon>>& getWaveIcons() const { return _waveIcons; }

    // --- feedback at a screen point
    void onEmptyTouch(const engine::Point& point);
    void onForbiddenTouch(const engine::Point& point);

    // --- buttons
    void menuHero(engine::Ref* sender);
    void menuSkill(engine::Ref* sender, SkillKind kind);
    void menuFastModeEnabled(engine::Ref* sender, bool on);
    void resetSkillButtons();
    // The game's time scale (the board still runs its fixed steps: more of them per frame).
    void setSpeedRate(float rate);
    MenuItemCooldown* getSkillButton(SkillKind kind) const;
    MenuItemCooldown* getArmedButton() const { return _armedButton.ptr(); }
    HeroIcon* getHeroButton(Unit* hero) const;

    void connectStatus(bool connected) { _connected = connected; }
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event);

private:
    struct TouchInfo
    {
        IntrusivePtr<engine::Node> node;
        IntrusivePtr<engine::Touch> touch;
        unsigned serial = 0;
    };

    void createListeners();
    void createMenu();
    void createStandartButtons();
    void createRateButton();
    void createSkillButtons();
    void createBoxMenu();
    void createDevMenu();
    void createHeroSkillMenu(Unit* hero);
    IntrusivePtr<MenuItemCooldown> makeSkillButton(const std::string& name, const std::string& image,
                                                   const std::string& skill, const std::string& burst,
                                                   SkillKind kind);
    void attachListener(TouchMode mode);
    void detachListener(TouchMode mode);
    void enterMode(TouchMode mode);
    void showFeedback(const std::string& image, const engine::Point& point, bool bounce);
    void recordTouch(engine::Touch* touch);
    void endTap(engine::Touch* touch);
    void useSkillAt(const engine::Point& screenPoint, SkillKind kind);
    bool pressHotkey(engine::EventKeyboard::KeyCode key);
    bool testKey(engine::EventKeyboard::KeyCode key);
    float skillCooldown(const std::string& skill, unsigned level) const;
    engine::Point buttonPosition(const std::string& parameter) const;

    GameLayer* _layer = nullptr;
    GameScene* _scene = nullptr;
    IntrusivePtr<BoxMenu> _boxMenu;
    IntrusivePtr<mlMenuItem> _rateNormal;
    IntrusivePtr<mlMenuItem> _rateFast;
    IntrusivePtr<mlMenuItem> _pause;
    IntrusivePtr<MenuItemCooldown> _desant;
    IntrusivePtr<MenuItemCooldown> _bomb;
    std::map<Unit*, std::vector<IntrusivePtr<MenuItemCooldown>>> _heroSkillButtons;
    std::map<Unit*, IntrusivePtr<HeroIcon>> _heroButtons;
    IntrusivePtr<MenuItemCooldown> _armedButton;
    IntrusivePtr<engine::Menu> _menu;
    unsigned _heroSkillCounter = 0;
    bool _skillAiming = false;
    bool _tapConsumed = false;
    bool _scrollOnly = false;
    IntrusivePtr<engine::EventListenerTouchAllAtOnce> _normalListener;
    IntrusivePtr<engine::EventListenerTouchOneByOne> _skillListeners[3];
    IntrusivePtr<engine::EventListenerTouchOneByOne> _heroListener;
    IntrusivePtr<engine::EventListenerKeyboard> _keyListener;
    TouchMode _requestedMode = touch_disabled;
    TouchMode _currentMode = touch_disabled;
    int _touchCount = 0;
    bool _enabled = true;
    std::map<int, TouchInfo> _touches;
    IntrusivePtr<ScrollTouchInfo> _scrollInfo;
    bool _scrolling = false;
    float _waveCooldown = 0;
    std::vector<IntrusivePtr<WaveIcon>> _waveIcons;
    bool _connected = true;
};
