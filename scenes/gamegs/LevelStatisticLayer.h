#pragma once
// The full result window of a battle: victory ("victory2.xml"), defeat ("defeat2.xml") or the end of a
// survival run ("neutral2.xml"), all in "ini/gamescene". It shows the stars won, the waves, creeps
// killed and score, the gold and tickets the level catalogue pays, and offers the level again (for its
// price), the next level and the way back. The description reads the figures as macros.
#include "game/FinishLevelParams.h"
#include "ml/IntrusivePtr.h"
#include "ml/LayerExt.h"
#include "scenes/gamegs/BattleExit.h"
#include "scenes/gamegs/GameScene.h"

class LevelStatisticLayer : public LayerExt, public RestartAsker
{
public:
    enum class Result
    {
        defeat = 0,
        victory = 1,
        survival = 2,
    };

    TD_DECLARE_CREATE(LevelStatisticLayer)
    LevelStatisticLayer();
    ~LevelStatisticLayer() override;
    bool init(GameScene* scene, Result result, int gold, int tickets, int levelCost,
              const FinishLevelParams& params);

    // "restart", "close", "next", "leaderboard_level"; the rest as LayerExt.
    Callback get_callback_by_description(const std::string& description) override;
    // The back key leaves the battle.
    void disappearance() override { exit(); }
    void onNotEnought(int kind) override;
    // Half a second later the hero test drive of the battle, if any, hears how it went.
    void onEnter() override;

    Result getResult() const { return _result; }
    bool isVictory() const { return _result == Result::victory; }
    // The stars the window offers: the maximum of the level played.
    int getStarCount() const { return _starCount; }
    void restart();
    void exit();
    void next();
    void destroySelf();

private:
    void setMacros(int gold, int tickets, int levelCost, const FinishLevelParams& params);
    // The final screen after the last location is won for the first time; false when it does not show.
    bool showFinalLayer();
    void leave(BattleExit where);
    bool offerTestDrive();

    GameScene* _scene = nullptr;
    Result _result = Result::defeat;
    int _starCount = 0;
    bool _leaving = false;
};
