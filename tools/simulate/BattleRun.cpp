/*
 * Plays one battle without a display and reports how it went. BattleRun::play seeds the random
 * sources, loads the level and then alternates player actions with board steps until the battle
 * ends or the time limit is reached. The actions come from AutoPlayerPolicy or from an earlier
 * record, and the new record supplies the build and upgrade counts and can be saved. Runs share
 * the unit id counter, the global random generator and ScoreCounter, so they must follow one
 * another, not overlap.
 */
#include "tools/simulate/BattleRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/base/Random.h"
#include "game/HeadlessBoardLayer.h"
#include "game/gameboard.h"
#include "game/replay/BattleActor.h"
#include "support/ScoreCounter.h"

namespace
{

// Adds up every rise of the in-battle money while it lives.
class EarnedMoney
{
public:
    // Money already held at this point does not count as earned.
    EarnedMoney() : _last(ScoreCounter::shared().getMoney(kMoneyGear))
    {
        ScoreCounter::shared().observer(kMoneyGear).add(kTag, [this](int amount) {
            // Falls only move the reference: 100 to 80 to 110 earns 30, not 10.
            if (amount > _last)
                _earned += amount - _last;
            _last = amount;
        });
    }
    // The callback holds this object's address, so it must be gone before the object is.
    ~EarnedMoney() { ScoreCounter::shared().observer(kMoneyGear).remove(kTag); }
    EarnedMoney(const EarnedMoney&) = delete;
    EarnedMoney& operator=(const EarnedMoney&) = delete;
    int earned() const { return _earned; }

private:
    static constexpr int kTag = 0x51;
    int _last = 0;
    int _earned = 0;
};

// Does the record's actions of the current step; false when the board refuses one.
bool replayStep(const BattleRecord& record, size_t& next, BattleActor& actor, std::string& error)
{
    const uint64_t step = actor.board().getStepCount();
    // next lives on between calls and actions must be in step order: with steps 5, 5, 9 both fives
    // run at step 5, then next waits at the third.
    for (; next < record.actions.size() && record.actions[next].step == step; ++next)
        if (!actor.perform(record.actions[next]))
        {
            error = "the board refused action " + std::to_string(next + 1) + " (" +
                    battleActionWord(record.actions[next].kind) + " at step " + std::to_string(step) +
                    "): the record is not of this battle";
            return false;
        }
    return true;
}

void fillResult(const GameBoard& board, RunResult& result)
{
    const FinishLevelParams& finish = board.getFinishParams();
    result.outcome = !board.isFinished()  ? RunResult::Outcome::unfinished
                     : finish.stars > 0 ? RunResult::Outcome::won
                                        : RunResult::Outcome::lost;
    result.stars = board.isFinished() ? finish.stars : 0;
    // A count below zero is reported as 0.
    result.lives = std::max(0, ScoreCounter::shared().getMoney(kMoneyLives));
    result.waves = finish.waves;
    result.spent = finish.spent;
    result.kills = finish.kills;
    result.steps = board.getStepCount();
    result.battleSeconds = static_cast<double>(result.steps) * GameBoard::kStep;
    result.hash = board.stateHash();
}

bool writeRecord(const std::string& path, const BattleRecord& record, std::string& error)
{
    const std::string text = record.toText();
    FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file && std::fclose(file) != 0)
        return false;
    if (!written)
        error = "cannot write the record to " + path;
    return written;
}

}  // namespace

RunResult BattleRun::play(const Setup& setup, std::string& error)
{
    const auto started = std::chrono::steady_clock::now();
    RunResult result;
    result.seed = setup.seed;
    // Ids and random numbers are reset before the board exists, so that creation and loading also
    // start from the same state for the same seed.
    Unit::resetIdCounter();
    engine::Random48::global().seed48(setup.seed);
    IntrusivePtr<GameBoard> board = GameBoard::create();
    board->setRandomSeed(setup.seed);
    HeadlessBoardLayer layer(board);
    if (!board->loadLevel(setup.level, setup.mode))
    {
        // Level indices start at 0, but the message counts from 1.
        error = "level " + std::to_string(setup.level + 1) + " cannot be loaded";
        return result;
    }
    // Made after loading, so money set by loadLevel is not counted.
    EarnedMoney earned;
    BattleRecord record{.level = setup.level, .mode = setup.mode, .seed = setup.seed, .actions = {}};
    // Policy and actor both get a pointer to the record's actions, so the record must be declared
    // before them and outlive them. In a replay the policy is never updated.
    AutoPlayerPolicy policy(*board, setup.policy, &record.actions);
    BattleActor actor(*board, &record.actions);
    size_t next = 0;
    const auto steps = static_cast<uint64_t>(setup.maxSeconds / GameBoard::kStep);
    while (!board->isFinished() && board->getStepCount() < steps)
    {
        // Actions come before the layer's update, so those recorded for a step are done before
        // that step runs.
        if (!setup.replay)
            policy.update(GameBoard::kStep);
        else if (!replayStep(*setup.replay, next, actor, error))
            return result;
        layer.update(GameBoard::kStep);
    }
    fillResult(*board, result);
    result.earned = earned.earned();
    for (const BattleAction& action : record.actions)
    {
        result.built += action.kind == BattleAction::Kind::build ? 1 : 0;
        result.upgraded += action.kind == BattleAction::Kind::upgrade ? 1 : 0;
    }
    // Only known once fillResult has run, and needed before the record is written.
    record.steps = result.steps;
    record.hash = result.hash;
    // A record that cannot be saved overrides even a won battle's outcome; the other figures stay.
    if (!setup.recordPath.empty() && !writeRecord(setup.recordPath, record, error))
        result.outcome = RunResult::Outcome::failed;
    result.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return result;
}
