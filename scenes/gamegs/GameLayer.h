#pragma once
// The board's window onto the screen (layer "gamelayer"): it owns one battle's GameBoard and shows it.
// A scroller ("mainlayer") carries the map picture and the node "objects" that holds every unit, tower
// place, decoration and effect, each at a depth by its height on the map (lower is in front). The layer
// builds the map from the level file, flies the camera over it before the battle, turns the board's news
// into sound, wave icons and windows, and answers the interface's questions: which place or unit lies
// under a tap, which hero is chosen. It steps the board in fixed steps, as many per frame as the game
// speed asks; the board's step never changes with the speed.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/BoardLayer.h"
#include "game/FixedSteps.h"
#include "game/gameboard.h"
#include "ml/IntrusivePtr.h"
#include "ml/LayerBlur.h"
#include "ml/LayerExt.h"
#include "ml/Scroller.h"
#include "scenes/gamegs/TowerMenu.h"
#include "scenes/gamegs/TowerPlace.h"
#include "scenes/rewards/UserGifts.h"

class Decoration;
class GameInterface;
class GameScene;
class WaveIcon;

class GameLayer : public LayerExt, public LayerBlur, public BoardLayer
{
public:
    // Runs before each step of the board with the number of the step about to run.
    using StepObserver = std::function<void(uint64_t step)>;
    // A tap whose nearest unit is this close selects it.
    static constexpr float kUnitReach = 50;

    TD_DECLARE_CREATE(GameLayer)
    GameLayer();
    ~GameLayer() override;
    bool init(GameScene* scene, GameBoard* board);

    // --- what the board calls
    void loadLevel(int levelIndex, const pugi::xml_node& map) override;
    engine::Size getMapSize() const override;
    void excludeTower(const std::string& name) override;
    std::vector<engine::Node*> getDecorations(const std::string& name) override;
    NodeExt* getEventContext() override { return this; }
    void loadInGameResources(const std::string& name) override;
    BoardTowerPlace* addTowerPlace(const TowerPlaseDef& definition) override;
    void eraseTowerPlace(BoardTowerPlace* place) override;
    int getTowerPlaceIndex(const engine::Point& point) override;
    BoardTowerPlace* getSelectedTowerPlaces() override { return _selectedPlace.ptr(); }
    BoardTowerPlace* getTowerPlaceInLocation(const engine::Point& point) override;
    std::vector<BoardTowerPlace*> listTowerPlaces() override;
    void addObject(engine::Node* node, int z) override;
    void removeObject(engine::Node* node) override;
    void createEffect(Unit* shooter, Unit* target, const std::string& effectName) override;
    void onCreateUnit(Unit* unit) override;
    void onDeathUnit(Unit* unit) override;
    void onDeathCanceled(Unit* unit) override;
    void startGame() override;
    void onFirstWave() override;
    void onStartWave(const WaveInfo& wave) override;
    void onWaveFinished() override;
    void onFinishGame(const FinishLevelParams& params) override;
    void onLevelFinished(const FinishLevelParams& params) override;
    bool hasWaveIcons() const override;
    void createIconForWave(const std::vector<engine::Point>& route, const WaveInfo& wave, unsigned layer,
                           const std::vector<std::string>& names, float delay) override;
    void createHeroMenu() override;

    // --- the frame: the steps that dt completes (wave icon countdowns, then the board), then the touch
    // mode of the interface.
    void update(float dt) override;
    void setStepObserver(StepObserver observer) { _stepObserver = std::move(observer); }
    // Empties the battle from the screen.
    void clear();

    // --- tower places
    TowerPlace* getTowerPlace(int index) const;
    TowerPlace* getTowerPlace(const std::string& name) const;
    const std::vector<IntrusivePtr<TowerPlace>>& getTowerPlaces() const { return _places; }
    void setSelectedTowerPlaces(TowerPlace* place) { _selectedPlace = place; }
    TowerPlace* getSelectedTowerPlace() const { return _selectedPlace.ptr(); }
    void resetSelectedPlace() { markTowerPlaceOnLocation(engine::Point(-9999, -9999)); }

    // --- selection (points in map coordinates)
    // The nearest unit within kUnitReach, none when that is a bullet.
    Unit* getObjectInLocation(const engine::Point& point) const;
    void onClickByObject(Unit* unit);
    void onClickByTowerPlace(TowerPlace* place);
    // After every short tap: selects the place there (a second tap on it closes its menu) and opens its
    // build or dig menu.
    void markTowerPlaceOnLocation(const engine::Point& point);
    void selectUnit(Unit* unit) { _selectedUnit = unit; }
    Unit* getSelectedUnit() const { return _selectedUnit.ptr(); }
    void selectHero(Unit* hero);
    Unit* getSelectedHero() const { return _selectedHero.ptr(); }
    // The bonus box took a tap: menus close, selections clear, the interface returns to normal touches.
    void onClickBoxMenu();

    // --- tower menus (children of the interface)
    TowerMenu* getMenuCreateTower() const { return _menus[0].menu; }
    TowerMenu* getMenuTower() const { return _menus[1].menu; }
    TowerMenu* getMenuDig() const { return _menus[2].menu; }
    void closeMenuCreateTower() { closeMenu(_menus[0]); }
    void closeMenuTower() { closeMenu(_menus[1]); }
    void closeMenuDig() { closeMenu(_menus[2]); }
    const std::vector<std::string>& getExcludedTowers() const { return _excludedTowers; }

    // --- the rest
    engine::Node* getObjectsNode() const { return _objects.ptr(); }
    GameBoard* getGameBoard() const { return _board.ptr(); }
    GameInterface* getInterface() const { return _interface; }
    // Adds the menus to it.
    void setInterface(GameInterface* interface);
    GameScene* getGameScene() const { return _scene; }
    void setGameScene(GameScene* scene) { _scene = scene; }
    Scroller* getMainLayer() const { return _scroller.ptr(); }
    engine::Sprite* getBackground() const { return _background.ptr(); }
    // A screen point in the map's coordinates.
    engine::Point convertToGameSpase(const engine::Point& screenPoint) const;
    // Speed: the time scale becomes "speedRate" (on) or 1.
    void setFastMode(bool on);
    bool isFastMode() const { return _fastMode; }
    void shake(float strength) override;
    // The opening camera: from the part of the map where the point lies across to the far side, then
    // the interface takes over.
    void flyCameraAboveMap(const engine::Point& point);
    void createAddMoneyNodeForWave(int amount, const engine::Point& point);
    // The money an icon tap at once pays; waiting pays less.
    unsigned getEarlyCallMoney() const { return _earlyCallMoney; }
    // A wave icon (or nothing) calls the next wave: the early-call money, then the waves go on.
    void startWave(WaveIcon* icon, float elapsed, float duration);
    void openStatisticWindow(const FinishLevelParams& params);
    // "shake" shakes the layer by the value; the rest as the extension.
    bool setProperty(const std::string& name, const std::string& value) override;
    using LayerExt::setProperty;
    void achievementsObtained(const std::string& name) {}

    void onEnter() override;
    void onExit() override;
    void accept(engine::NodeVisitor& visitor) override { LayerBlur::visit(visitor); }
    bool drawsOwnSubtree() override { return blurReplacesSubtree(); }

protected:
    bool isBlurActive() override { return !isRunning(); }
    void visitContent(engine::NodeVisitor& visitor) override { LayerExt::accept(visitor); }
    // The menu of that kind; a slot stands in when its description cannot be loaded.
    virtual IntrusivePtr<engine::Node> makeTowerMenu(TowerMenu::Kind kind);

private:
    struct MenuSlot
    {
        IntrusivePtr<engine::Node> node;
        TowerMenu* menu = nullptr;
    };

    void createScroller();
    void loadBackground(int levelIndex, const pugi::xml_node& map);
    void loadDecorations(const pugi::xml_node& decorations);
    void loadParameters(const pugi::xml_node& map);
    void loadUserGifts();
    // The gift window over the battle when the next user gift is due at this wave.
    void showUserGift(int wave);
    void createMenus();
    void openMenu(MenuSlot& slot, const engine::Point& mapPoint);
    void closeMenu(MenuSlot& slot);
    void closeAllMenus();
    TowerPlace* placeAt(const engine::Point& point) const;
    void runStep();
    void playBattleMusic();
    // The badge of an enemy kind met for the first time, once per player.
    void introduceEnemy(const std::string& name);
    void showEndOfBattle(bool victory);
    void requestInterstitial();
    int levelIndex() const;
    bool isScrollOnly() const;

    GameScene* _scene = nullptr;
    IntrusivePtr<GameBoard> _board;
    IntrusivePtr<Scroller> _scroller;
    IntrusivePtr<engine::Sprite> _background;
    IntrusivePtr<engine::Node> _objects;
    GameInterface* _interface = nullptr;
    std::vector<IntrusivePtr<TowerPlace>> _places;
    int _placesMade = 0;
    IntrusivePtr<TowerPlace> _selectedPlace;
    IntrusivePtr<Unit> _selectedUnit;
    IntrusivePtr<Unit> _selectedHero;
    std::vector<IntrusivePtr<Decoration>> _decorations;
    std::vector<std::string> _excludedTowers;
    MenuSlot _menus[3];
    bool _fastMode = false;
    unsigned _earlyCallMoney = 0;
    std::vector<UserGifts::Place> _giftPoints;
    FixedSteps _steps;
    StepObserver _stepObserver;
    bool _cameraFlown = false;
};
