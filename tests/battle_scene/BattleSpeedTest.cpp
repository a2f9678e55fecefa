// The game speed and the board's fixed steps hold together: a battle recorded at speed 1 through the
// scene, played again at the fast button's speed and at the fastest test speed, ends in the same state.
#include <gtest/gtest.h>

#include <map>

#include "scenes/gamegs/WaveIcon.h"
#include "tests/battle_scene/BattleLaunch.h"

namespace td::test
{
namespace
{

// What the player did, by the board step before which it happened.
struct Recording
{
    std::map<uint64_t, int> buildOnPlace;
    std::vector<uint64_t> waveCalls;
};

struct Outcome
{
    uint64_t hash = 0;
    uint64_t steps = 0;
    int lives = 0;
};

class BattleSpeedTest : public BattleLaunch
{
protected:
    // A few towers early on, so that the battle has shots and kills to agree on.
    static Recording towers(uint64_t from)
    {
        Recording recording;
        recording.buildOnPlace = {{from + 30, 0}, {from + 90, 1}, {from + 400, 0}};
        return recording;
    }

    void build(int place)
    {
        if (TowerPlace* target = layer().getTowerPlace(place); target && target->getActive())
            board().createTower("machinegun", target, false);
    }

    // Speed 1; every wave icon is tapped as soon as it shows, and the taps are recorded.
    Outcome record(Recording& recording)
    {
        observe([this, &recording](uint64_t step) {
            if (auto found = recording.buildOnPlace.find(step); found != recording.buildOnPlace.end())
                build(found->second);
        });
        stepUntil([this, &recording] {
            for (const IntrusivePtr<WaveIcon>& icon : interface().getWaveIcons())
                if (icon->isVisible())
                {
                    recording.waveCalls.push_back(board().getStepCount());
                    tapAt(centreOf(icon->getIcon()));
                    break;
                }
            return finishedAndSeen();
        }, 60 * 60 * 20);
        return outcome();
    }

    // The recording replayed before the board steps it names, at the given time scale.
    Outcome replay(const Recording& recording, const std::function<void()>& speedUp)
    {
        size_t nextCall = 0;
        observe([this, &recording, &nextCall](uint64_t step) {
            if (auto found = recording.buildOnPlace.find(step); found != recording.buildOnPlace.end())
                build(found->second);
            while (nextCall < recording.waveCalls.size() && recording.waveCalls[nextCall] == step)
            {
                ++nextCall;
                if (!interface().getWaveIcons().empty())
                    interface().getWaveIcons().front()->on_click(nullptr);
            }
        });
        speedUp();
        stepUntil([this] { return finishedAndSeen(); }, 60 * 60 * 20);
        return outcome();
    }

    // The board as the step that finished the battle left it (frames may run more steps after it).
    Outcome outcome() const { return _outcome; }

    void observe(const std::function<void(uint64_t)>& player)
    {
        _outcome = Outcome();
        layer().setStepObserver([this, player](uint64_t step) {
            if (board().isFinished())
            {
                if (_outcome.steps == 0)
                    _outcome = Outcome{board().stateHash(), step, board().getFinishParams().lives};
                return;
            }
            player(step);
        });
    }

    bool finishedAndSeen() const { return board().isFinished() && _outcome.steps != 0; }

    Outcome _outcome;

    void relaunch()
    {
        TearDown();
        SetUp();
        ASSERT_TRUE(launchBattle(0));
    }
};

TEST_F(BattleSpeedTest, ABattleRecordedAtSpeedOneEndsTheSameAtTheFastSpeeds)
{
    ASSERT_TRUE(launchBattle(0));
    Recording recording = towers(board().getStepCount());
    const Outcome normal = record(recording);
    ASSERT_TRUE(board().isFinished());
    ASSERT_GE(recording.waveCalls.size(), 3u);

    relaunch();
    const Outcome fast = replay(recording, [this] {
        tapNode(&interface(), "menu/ratefast");
        step();
    });
    EXPECT_TRUE(layer().isFastMode());
    relaunch();
    const Outcome fastest = replay(recording, [this] { interface().setSpeedRate(99); });

    for (const Outcome& run : {fast, fastest})
    {
        EXPECT_EQ(run.hash, normal.hash);
        EXPECT_EQ(run.steps, normal.steps);
        EXPECT_EQ(run.lives, normal.lives);
    }
}

}  // namespace
}  // namespace td::test
