#pragma once
// The world map ("ini/map/maplayer.xml"): one flag per location along a dotted path. Won locations show
// their stars, the next one is played from its flag, the ones beyond lie under the fog. Tapping a flag
// opens the launch window, which starts the battle through the loading scene; the battle comes back
// here with its result. The map's buttons open the other meta-game screens; the map is dragged sideways
// and glides on when let go. On a test device in test mode, keys help development (see onKeyReleased).
#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/base/Types.h"
#include "engine/event/EventKeyboard.h"
#include "game/GameMode.h"
#include "ml/IntrusivePtr.h"
#include "ml/LayerBlur.h"
#include "ml/LayerExt.h"

namespace engine
{
class Event;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
}  // namespace engine

class AutoPlayer;
class mlMenuItem;
class ScrollMenu;
class ScrollTouchInfo;
class SmartScene;

class MapLayer : public LayerExt, public LayerBlur
{
public:
    struct Location
    {
        engine::Vec2 pos;
        // Where the flag stands while the location waits to be unlocked with stars.
        engine::Vec2 posLock;
        // The Bezier handles of the path from this location to the next.
        engine::Vec2 controlA;
        engine::Vec2 controlB;
        bool survival = false;
        // Stars needed to unlock it; 0: none.
        int stars = 0;
        // Survival: levels to pass before it opens; -1: none.
        int afterLevel = -1;
        std::string unlockImage;
        std::string unlockText;
        // Survival: the campaign level whose map the endless battle is played on.
        int level = 0;
    };

    static constexpr const char* kName = "maplayer";
    static constexpr const char* kChooseName = "choose";
    // Per-frame damping of the map's glide: while the finger holds it, and once let go.
    static constexpr float kHeldDamping = 0.75f;
    static constexpr float kGlideDamping = 0.95f;

    TD_DECLARE_CREATE(MapLayer)
    MapLayer();
    ~MapLayer() override;

    // The map scene "MapScene": the map as main layer and the currency bar.
    static IntrusivePtr<SmartScene> scene();
    // The running scene's map, or null.
    static MapLayer* getMap();

    bool init() override;
    bool loadXmlEntity(const std::string& tag, const pugi::xml_node& element) override;
    static Location loadLocation(const pugi::xml_node& element);
    Callback get_callback_by_description(const std::string& description) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // Rebuilds the flags, the path and the fog for the player's progress.
    void activateLocations();
    void activateSurvivalLocations();
    IntrusivePtr<mlMenuItem> createFlag(int index);
    void buildCurve(int index, bool animate);
    void updateFogOfWar();

    void cb_showChoose(int index);
    void cb_gamelock(int index);
    void cb_game(GameMode mode);
    void cb_unlock();
    // Starts the location's battle; past the last location it ends the automatic player's run.
    void runLevel(int index, GameMode mode);

    IntrusivePtr<engine::Layer> buildChooseWindow(int index);
    IntrusivePtr<engine::Layer> buildUnlockWindow(int index);
    IntrusivePtr<engine::Layer> buildWindowLevelLocked(const std::string& file, int index, int afterLevel);
    void prepairNodeByConfiguration(NodeExt* extension);
    // Windows that the map offers by itself; none while the automatic player runs.
    void openRateMeWindowIfNeeded();
    void showDailyReward();
    // Forgets what was offered during this run (a new run of the game; tests).
    static void resetRun();

    // Normal and survival locations together: survival ones are numbered after the normal ones.
    int getLocationsCount() const { return static_cast<int>(_locations.size()); }
    int getAllLocationsCount() const { return static_cast<int>(_locations.size() + _survival.size()); }
    const Location& getLocation(int index) const;
    bool isSurvivalLocation(int index) const;
    bool isStarLocked(int index) const;
    // The level a location plays: its own index, or a survival location's campaign level.
    int levelOf(int index) const;
    int getSelectedLocation() const { return _selected; }
    engine::Node* getMapNode() const { return _map.ptr(); }
    ScrollMenu* getLocationsMenu() const { return _menu.ptr(); }
    mlMenuItem* getFlag(int index) const;
    size_t getPathDotsCount() const { return _dots.size(); }
    const engine::Vec2& getVelocity() const { return _velocity; }
    bool isTouching() const { return _touching; }

    // Development keys (test device in test mode only): 1 passes every location with one star, 2 adds
    // 10000 gold, 3 50 fuel, 4 100 tickets, F1..F6 start the automatic player with its presets.
    void onKeyReleased(engine::EventKeyboard::KeyCode key);
    // The automatic player with preset 1..6 (see the keys); the map keeps it while it runs.
    AutoPlayer* startAutoPlayer(int preset);
    // The back key and "back": back to the title.
    void disappearance() override;

    void accept(engine::NodeVisitor& visitor) override { LayerBlur::visit(visitor); }
    bool drawsOwnSubtree() override { return blurReplacesSubtree(); }

protected:
    bool isBlurActive() override { return !isRunning(); }
    void visitContent(engine::NodeVisitor& visitor) override { LayerExt::accept(visitor); }

private:
    void createScrolling();
    void removeUnUsedButtons();
    void removePathDots();
    void pushWindow(engine::Layer* window);
    void afterBattle();
    void closeChooseWindow();
    engine::Vec2 fitted(const engine::Vec2& position) const;
    // The map scrolls only while no window covers it.
    bool takesTouches() const;
    bool scrollBegan(engine::Touch* touch);
    void scrollMoved(engine::Touch* touch);
    void scrollEnded(engine::Touch* touch);
    void passAllLocations();
    void openLaboratoryUnlessComplete();
    // Pushes the window built by `build` after `delay` seconds.
    void pushLater(float delay, const std::string& key, std::function<IntrusivePtr<engine::Layer>()> build);

    IntrusivePtr<AutoPlayer> _autoPlayer;
    IntrusivePtr<engine::Node> _map;
    IntrusivePtr<ScrollMenu> _menu;
    IntrusivePtr<ScrollTouchInfo> _scrollInfo;
    IntrusivePtr<engine::EventListenerTouchOneByOne> _touchListener;
    std::vector<Location> _locations;
    std::vector<Location> _survival;
    std::vector<IntrusivePtr<engine::Sprite>> _dots;
    engine::Vec2 _velocity;
    bool _touching = false;
    // The finger moved the map far enough that letting go is no tap on a flag.
    bool _dragged = false;
    int _touchId = -1;
    bool _fogEnabled = false;
    bool _startedHere = false;
    bool _chooseNextOnEnter = false;
    int _selected = -1;
    // Offered once per run of the game.
    static bool _rateMeOffered;
    static bool _dailyRewardShown;
};
