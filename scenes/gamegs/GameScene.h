#pragma once
// The scene of a battle ("gameScene"): one game layer per board (the main layer of its stack), the
// interface over it, the score display, and the pause and result windows stacked over the battle. While
// a window covers the battle, the battle's interface takes no input; it takes input again when the last
// window goes, but only while the battle still runs. The scene owns the battle's hot keys.
#include <string>
#include <vector>

#include "game/FinishLevelParams.h"
#include "game/GameMode.h"
#include "ml/IntrusivePtr.h"
#include "ml/NodeExt.h"
#include "ml/SmartScene.h"
#include "scenes/gamegs/BattleHotkeys.h"

class GameLayer;
class LevelStatisticLayer;
class ScoreNode;

// A window that asks the scene for a restart and hears when the player cannot pay for it.
class RestartAsker
{
public:
    virtual ~RestartAsker() = default;
    // `kind`: the money kind that is short (fuel or gold).
    virtual void onNotEnought(int kind) = 0;
};

class GameScene : public SmartScene, public NodeExt
{
public:
    TD_DECLARE_CREATE(GameScene)
    GameScene();
    ~GameScene() override;
    // False when the level cannot be played (no map).
    bool init(int levelIndex, GameMode mode, bool withBot);
    engine::Node* as_node_pointer() override { return this; }
    // A duel shows no tutorials while it runs.
    void onEnter() override;
    void onExit() override;

    virtual int getLevelIndex() const { return _levelIndex; }
    virtual GameMode getLevelMode() const { return _mode; }
    virtual bool getSessionWithBot() const { return _withBot; }

    // The player's layer.
    GameLayer* getGameLayer() const;
    const std::vector<IntrusivePtr<GameLayer>>& getGameLayers() const { return _layers; }
    ScoreNode* getScoreNode() const { return _scoreNode.ptr(); }
    const BattleHotkeys& getHotkeys() const { return _hotkeys; }

    void openPause(engine::Ref* sender);
    bool isCanOpenPause() const { return !_pauseLayer; }
    engine::Layer* getPauseLayer() const { return _pauseLayer.ptr(); }
    // The window that closes a battle: victory or defeat, stars and gold, back to the level list.
    void openResultWindow(const FinishLevelParams& params);
    engine::Layer* getResultLayer() const { return _resultLayer.ptr(); }
    // The full result window (result: 0 defeat, 1 victory, 2 survival), kept; the caller pushes it.
    LevelStatisticLayer* openLevelStatistic(int result, int gold, int tickets, int levelCost,
                                            const FinishLevelParams& params);
    // A restart when the player can pay for the level again; false (and the battle stays) otherwise.
    bool tryRestartLevel(engine::Layer* from);
    void restartLevel();
    // Leaves the battle (back through the loading scene).
    void closeLevel();
    // The board's end of a level: the rewards of the level catalogue.
    void onLevelFinished(const FinishLevelParams& params);
    // One interstitial advertisement, `delay` seconds from now.
    void requestInterstitial(float delay);
    int getRestartCounter() const { return _restartCounter; }

    void clearStack() override;
    void onLayerPushed(engine::Layer* layer) override;
    void onLayerPoped(engine::Layer* layer) override;

private:
    // False when the level has no map.
    bool runLevel();
    void createGameLayer();
    void createScoreNode();
    void createInterfaceLocal();
    bool loadLevel();
    // The battle is on: the board has not finished.
    bool isBattleRunning() const;
    void setInterfacesEnabled(bool on, engine::Layer* except);

    std::vector<IntrusivePtr<GameLayer>> _layers;
    IntrusivePtr<ScoreNode> _scoreNode;
    int _levelIndex = 0;
    GameMode _mode = GameMode::normal;
    bool _withBot = false;
    IntrusivePtr<engine::Layer> _pauseLayer;
    IntrusivePtr<engine::Layer> _resultLayer;
    int _restartCounter = 0;
    BattleHotkeys _hotkeys;
};
