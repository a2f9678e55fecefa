/*
 * Builds a battle and keeps the windows over it in step with its input and score display. init and
 * restartLevel both end in runLevel, which creates the game layer, score display and interface,
 * then loads the map and reports the start of the level. _layers, _pauseLayer, _resultLayer and
 * _scoreNode hold what belongs to the current run, and clearStack must empty them before another
 * run is built. Pushing a window switches the interfaces off and hides the score; popping back to
 * the main layer undoes this, with input returning only if the board has not finished.
 */
#include "scenes/gamegs/GameScene.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "game/LevelParams.h"
#include "game/gameboard.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/Config.h"
#include "ml/NodeExt_.h"
#include "ml/loadxml/xmlLoader.h"
#include "platform/PlatformServices.h"
#include "scenes/gamegs/GameInterface.h"
#include "scenes/gamegs/GameLayer.h"
#include "scenes/gamegs/GamePauseLayer.h"
#include "scenes/gamegs/LevelStatisticLayer.h"
#include "scenes/gamegs/ScoreNode.h"
#include "scenes/gamegs/VictoryMenu.h"
#include "scenes/tutorial/TutorialManager.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"

namespace
{
const char* const kDescription = "ini/gamescene/scene.xml";
const char* const kHotkeys = "ini/hotkeys.xml";
const char* const kScoreNode = "ini/gamescene/scorenode.xml";
const char* const kActions = "ini/gamescene/gamelayer_actions.xml";
const char* const kPause = "ini/gamescene/pause.xml";
const int kScoreNodeZ = 9;
const int kInterfaceZ = 2;
const float kPauseAdDelay = 0.5f;
}  // namespace

GameScene::GameScene()
{
    _hotkeys.load(kHotkeys);
}

GameScene::~GameScene()
{
    _hotkeys.unload();
}

bool GameScene::init(int levelIndex, GameMode mode, bool withBot)
{
    // No main layer is given here; createGameLayer supplies it later through resetMainLayer.
    if (!SmartScene::init(nullptr) || !NodeExt::init())
        return false;
    setName("gameScene");
    // These fields must be set before runLevel, which reads the level index and mode from them.
    _levelIndex = levelIndex;
    _mode = mode;
    _withBot = withBot;
    NodeExt::load(kDescription);
    if (mode == GameMode::multiplayer)
        engine::log("GameScene: the duel runs as a single battle until its opponent's board is built");
    return runLevel();
}

void GameScene::onEnter()
{
    SmartScene::onEnter();
    if (_mode == GameMode::multiplayer)
        TutorialManager::shared().setEnabled(false);
}

void GameScene::onExit()
{
    // Mirrors onEnter: the tutorial switch is shared by the whole program, so a duel has to turn
    // it back on when it leaves.
    if (_mode == GameMode::multiplayer)
        TutorialManager::shared().setEnabled(true);
    SmartScene::onExit();
}

bool GameScene::runLevel()
{
    // The layer comes first because the score display and the interface are both built on
    // getGameLayer(). The start is reported only once the map has loaded, so a level without a map
    // never counts as started.
    createGameLayer();
    createScoreNode();
    createInterfaceLocal();
    if (!loadLevel())
        return false;
    LevelParams::shared().onLevelStarted(_levelIndex, _mode);
    return true;
}

void GameScene::createGameLayer()
{
    // The board is created first because the layer takes it at creation; the board then gets its
    // layer in return. The first layer in _layers is the one getGameLayer() returns.
    IntrusivePtr<GameBoard> board = GameBoard::create();
    IntrusivePtr<GameLayer> layer = GameLayer::create(this, board.ptr());
    board->setLayer(layer.ptr());
    _layers.push_back(layer);
    resetMainLayer(layer.ptr());
}

void GameScene::createScoreNode()
{
    IntrusivePtr<ScoreNode> score = ScoreNode::create(getGameLayer(), kScoreNode);
    // The battle goes on without a score display, so other uses of _scoreNode test it for null.
    if (!score)
        return;
    score->setPosition(0, engine::Director::getInstance()->getVisibleSize().height);
    score->setVisibleSurvivalScore(_mode == GameMode::survival);
    _scoreNode = score;
    addChild(_scoreNode, kScoreNodeZ);
}

void GameScene::createInterfaceLocal()
{
    GameLayer* layer = getGameLayer();
    IntrusivePtr<GameInterface> interface = GameInterface::create(layer, this, false);
    if (_mode == GameMode::multiplayer)
        interface->load("ini/gamescene/online_interface.xml");
    layer->addChild(interface, kInterfaceZ);
    layer->setInterface(interface.ptr());
}

bool GameScene::loadLevel()
{
    for (const IntrusivePtr<GameLayer>& layer : _layers)
    {
        // The first board that fails ends the loop: init then returns false, and restartLevel
        // closes the scene. The log counts levels from 1, so index 0 is reported as level 1.
        if (!layer->getGameBoard()->loadLevel(_levelIndex, _mode))
        {
            engine::log("GameScene: level %d has no map; no battle", _levelIndex + 1);
            return false;
        }
        // The actions have to be loaded before "oncreate" can run from them, and the board hears
        // that loading is finished only after that event.
        layer->load(kActions);
        layer->runEvent("oncreate");
        layer->getGameBoard()->onLoadFinished();
    }
    return true;
}

GameLayer* GameScene::getGameLayer() const
{
    return _layers.empty() ? nullptr : _layers.front().ptr();
}

// --- windows -------------------------------------------------------------------------------------------

void GameScene::openPause(engine::Ref* sender)
{
    // One pause window at a time, and none once the board has finished.
    if (!isCanOpenPause() || !isBattleRunning())
        return;
    AudioEngine::shared().pauseAllEffects();
    IntrusivePtr<GamePauseLayer> pause = GamePauseLayer::create(this, kPause);
    if (!pause)
        return;
    // Kept so that isCanOpenPause() refuses a second window; onLayerPoped clears it when this one
    // closes.
    _pauseLayer = pause.ptr();
    pushLayer(pause.ptr(), true);
    if (UserData::shared().get("unshowad", 0) == 0 && Config::shared().get<bool>("useAds") &&
        Config::shared().get<bool>("showAdInPause"))
        requestInterstitial(kPauseAdDelay);
}

void GameScene::openResultWindow(const FinishLevelParams& params)
{
    const bool victory = params.lives > 0;
    LevelParams& levels = LevelParams::shared();
    GameLayer* layer = getGameLayer();
    // The game layer's own parameter picks the window. Any value but "LevelStatisticLayer", or no
    // layer at all, gives the simpler VictoryMenu.
    const std::string type = layer ? layer->getParamCollection().get("levelstatistic_type", "") : "";
    if (type != "LevelStatisticLayer")
    {
        const int gold = levels.getAwardGold(_levelIndex, params.stars, _mode);
        IntrusivePtr<VictoryMenu> window = VictoryMenu::create(this, victory, gold, params.stars);
        if (!window)
            return;
        _resultLayer = window.ptr();
        pushLayer(window.ptr(), true);
        return;
    }
    const bool survival = _mode == GameMode::survival;
    // Survival is tested first, so a survival run that ends with no lives is still shown as
    // survival and not as a defeat.
    const LevelStatisticLayer::Result result = survival ? LevelStatisticLayer::Result::survival
                                               : victory ? LevelStatisticLayer::Result::victory
                                                         : LevelStatisticLayer::Result::defeat;
    // Survival pays the one-star award for each wave: an award of 10 and 7 waves give 70. Other
    // modes pay by stars.
    const int gold = survival ? levels.getAwardGold(_levelIndex, 1, _mode) * params.waves
                              : levels.getAwardGold(_levelIndex, params.stars, _mode);
    int kind = -1, cost = 0;
    levels.getPayForLevel(_levelIndex, _mode, kind, cost);
    LevelStatisticLayer* window =
        openLevelStatistic(static_cast<int>(result), gold, levels.getTickets(_levelIndex, _mode), cost, params);
    if (window)
        pushLayer(window, true);
}

LevelStatisticLayer* GameScene::openLevelStatistic(int result, int gold, int tickets, int levelCost,
                                                   const FinishLevelParams& params)
{
    setPushMode(PUSH_AS_ASKED);
    IntrusivePtr<LevelStatisticLayer> window = LevelStatisticLayer::create(
        this, static_cast<LevelStatisticLayer::Result>(result), gold, tickets, levelCost, params);
    // This reference keeps the window alive after the local pointer goes, until the caller pushes
    // it. A failed creation returns null, which openResultWindow tests.
    _resultLayer = window.ptr();
    return window.ptr();
}

void GameScene::requestInterstitial(float delay)
{
    scheduleOnce([](float) { platform::PlatformServices::shared().showInterstitial(); }, delay, "interstitial");
}

bool GameScene::tryRestartLevel(engine::Layer* from)
{
    if (_mode == GameMode::multiplayer)
        return false;
    int kind = -1;
    int cost = 0;
    LevelParams::shared().getPayForLevel(_levelIndex, _mode, kind, cost);
    // A negative kind means there is nothing to pay. Money equal to the cost is enough: with a
    // cost of 5, a balance of 5 passes and 4 is refused. Nothing is subtracted here.
    if (kind >= 0 && ScoreCounter::shared().getMoney(static_cast<unsigned>(kind)) < cost)
    {
        // RestartAsker is not a base of Layer, so the cast looks for it at run time; a window that
        // does not implement it just gets the false result.
        if (auto* asker = dynamic_cast<RestartAsker*>(from))
            asker->onNotEnought(kind);
        return false;
    }
    restartLevel();
    return true;
}

void GameScene::restartLevel()
{
    ++_restartCounter;
    // The old run must go first: createGameLayer appends to _layers, and getGameLayer() would
    // otherwise still return the old front layer.
    clearStack();
    if (!runLevel())
        closeLevel();
}

void GameScene::closeLevel()
{
    engine::Director::getInstance()->popScene();
}

void GameScene::onLevelFinished(const FinishLevelParams& params)
{
    if (_mode == GameMode::survival)
        LevelParams::shared().onLevelFinishedSurvival(_levelIndex, params.waves, params.score, _mode);
    else
        LevelParams::shared().onLevelFinished(_levelIndex, params.stars, _mode);
}

// --- the stack -----------------------------------------------------------------------------------------

void GameScene::clearStack()
{
    // The scene's own references go before the base clears its stack, so isBattleRunning() is
    // already false by then and no interface can be switched back on. The score display is a child
    // of the scene, not of a layer, and has to be removed by hand.
    _layers.clear();
    _pauseLayer.reset();
    _resultLayer.reset();
    if (_scoreNode)
        _scoreNode->removeFromParent();
    _scoreNode.reset();
    SmartScene::clearStack();
}

bool GameScene::isBattleRunning() const
{
    GameLayer* layer = getGameLayer();
    return layer && layer->getGameBoard() && !layer->getGameBoard()->isFinished();
}

void GameScene::setInterfacesEnabled(bool on, engine::Layer* except)
{
    // `except` lets a pushed game layer keep its own interface working while the others are
    // switched off.
    for (const IntrusivePtr<GameLayer>& layer : _layers)
        if (layer.ptr() != except && layer->getInterface())
            layer->getInterface()->setEnabled(on);
}

void GameScene::onLayerPushed(engine::Layer* layer)
{
    setInterfacesEnabled(false, layer);
    // The windows show the currency bar in the score display's place.
    if (_scoreNode)
        _scoreNode->setVisible(false);
}

void GameScene::onLayerPoped(engine::Layer* layer)
{
    // Without this the pause window could not be opened a second time.
    if (layer == _pauseLayer.ptr())
        _pauseLayer.reset();
    // A count of 1 means that only the main layer is left.
    if (_scoreNode && getLevelsCount() == 1)
        _scoreNode->setVisible(true);
    // A window closing after the end of the battle, or over another window, gives no input back.
    if (isBattleRunning() && getLevelsCount() == 1)
        setInterfacesEnabled(true, nullptr);
}
