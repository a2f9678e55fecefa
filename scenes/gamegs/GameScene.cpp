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
#include "scenes/gamegs/VictoryMenu.h"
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
    if (!SmartScene::init(nullptr) || !NodeExt::init())
        return false;
    setName("gameScene");
    _levelIndex = levelIndex;
    _mode = mode;
    _withBot = withBot;
    NodeExt::load(kDescription);
    if (mode == GameMode::multiplayer)
        engine::log("GameScene: the duel runs as a single battle until its opponent's board is built");
    return runLevel();
}

bool GameScene::runLevel()
{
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
    IntrusivePtr<GameBoard> board = GameBoard::create();
    IntrusivePtr<GameLayer> layer = GameLayer::create(this, board.ptr());
    board->setLayer(layer.ptr());
    _layers.push_back(layer);
    resetMainLayer(layer.ptr());
}

void GameScene::createScoreNode()
{
    _scoreNode = xmlLoader::load_node(kScoreNode);
    if (!_scoreNode)
        _scoreNode = NodeExt_::create().ptr();
    _scoreNode->setName("scorenode");
    _scoreNode->setPosition(0, engine::Director::getInstance()->getVisibleSize().height);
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
        if (!layer->getGameBoard()->loadLevel(_levelIndex, _mode))
        {
            engine::log("GameScene: level %d has no map; no battle", _levelIndex + 1);
            return false;
        }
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
    if (!isCanOpenPause() || !isBattleRunning())
        return;
    AudioEngine::shared().pauseAllEffects();
    IntrusivePtr<GamePauseLayer> pause = GamePauseLayer::create(this, kPause);
    if (!pause)
        return;
    _pauseLayer = pause.ptr();
    pushLayer(pause.ptr(), true);
    if (UserData::shared().get("unshowad", 0) == 0 && Config::shared().get<bool>("useAds") &&
        Config::shared().get<bool>("showAdInPause"))
        requestInterstitial(kPauseAdDelay);
}

void GameScene::openResultWindow(const FinishLevelParams& params)
{
    const bool victory = params.lives > 0;
    const int gold = LevelParams::shared().getAwardGold(_levelIndex, params.stars, _mode);
    IntrusivePtr<VictoryMenu> window = VictoryMenu::create(this, victory, gold, params.stars);
    if (!window)
        return;
    _resultLayer = window.ptr();
    pushLayer(window.ptr(), true);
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
    if (kind >= 0 && ScoreCounter::shared().getMoney(static_cast<unsigned>(kind)) < cost)
        return false;
    restartLevel();
    return true;
}

void GameScene::restartLevel()
{
    ++_restartCounter;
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
    _layers.clear();
    _pauseLayer.reset();
    _resultLayer.reset();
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
    for (const IntrusivePtr<GameLayer>& layer : _layers)
        if (layer.ptr() != except && layer->getInterface())
            layer->getInterface()->setEnabled(on);
}

void GameScene::onLayerPushed(engine::Layer* layer)
{
    setInterfacesEnabled(false, layer);
}

void GameScene::onLayerPoped(engine::Layer* layer)
{
    if (layer == _pauseLayer.ptr())
        _pauseLayer.reset();
    // A window closing after the end of the battle, or over another window, gives no input back.
    if (isBattleRunning() && getLevelsCount() == 1)
        setInterfacesEnabled(true, nullptr);
}
