// Fuel refill over real time: the first start, restarts after a while, the one-second timer, and
// catalogue or record values that must not break it.
#include <cstdio>
#include <string>

#include "engine/director/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "support/ScoreByTime.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "tests/player_record/RecordTest.h"

namespace td::test
{
namespace
{

// The timer is created by the first fuelTimer() call and catches up on the time away right then.
// Tests therefore write catalogue, record and clock first, and call fuelTimer() before reading
// fuel() or countdown(), which reach only the counter and would show amounts without the catch-up.
class ScoreByTimeTest : public RecordTest
{
protected:
    void fuelFile(int max, int delay)
    {
        writeResource("ini/fuel.xml", "<fuel><max value=\"" + std::to_string(max) + "\"/><delay value=\"" +
                                          std::to_string(delay) + "\"/></fuel>");
    }
    // The stamp the record holds for a moment.
    static std::string stampAt(int64_t seconds)
    {
        // The clock keeps a pointer, so it gets a local that outlives it. kStartTime gives
        // "0-0-12-69": noon on day 69, counted from 0. The stamp carries no year.
        int64_t now = seconds;
        WallClock::LocalTime t = ManualClock(&now).localTime();
        char text[64];
        std::snprintf(text, sizeof text, "%d-%d-%d-%d", t.sec, t.min, t.hour, t.yday);
        return text;
    }
    // A record left by a run that stopped now with this fuel and countdown.
    void previousRun(int fuel, int countdown)
    {
        // Written straight to the record, past the counter, so that impossible amounts can be
        // stored too. The stamp is taken from kStartTime whatever the clock shows, so time away is
        // measured from there.
        UserData::shared().write("scores_3", fuel);
        UserData::shared().write("scores_4", countdown);
        UserData::shared().write("score_timer", stampAt(kStartTime));
        // A failed ASSERT leaves only this helper, not the test that called it, and the restart is
        // then skipped.
        ASSERT_TRUE(UserData::shared().save());
        restart();
    }
    ScoreByTime& fuelTimer() { return ScoreByTime::shared(); }
    int fuel() { return ScoreCounter::shared().getMoney(kMoneyFuel); }
    int countdown() { return ScoreCounter::shared().getMoney(kMoneyFuelCountdown); }
    void ticks(int count, float dt = 1.f)
    {
        // Calls the timer directly, so neither the scheduler nor the wall clock moves.
        for (int i = 0; i < count; ++i)
            fuelTimer().update(dt);
    }
};

TEST_F(ScoreByTimeTest, FirstStartFillsTheTank)
{
    fuelFile(10, 60);
    fuelTimer();
    EXPECT_EQ(fuel(), 10);
    EXPECT_EQ(countdown(), 60);
    EXPECT_EQ(UserData::shared().get("scores_3", 0), 10);
    EXPECT_EQ(UserData::shared().get("scores_4", 0), 60);
    EXPECT_EQ(UserData::shared().get("score_timer", ""), stampAt(kStartTime));
}

TEST_F(ScoreByTimeTest, RestartCountsTheTimeAwayUpToTheMaximum)
{
    struct Case
    {
        int fuel;
        int countdown;
        int64_t away;
        int expectedFuel;
        int expectedCountdown;
    };
    // A countdown that reaches 0 gives a unit and starts again at 60, so it stays within 1 to 60.
    // In the fifth row 60 - 600 = -540, nine units bring it to 0 and a tenth to 60, with fuel held
    // at 10. In the sixth, 259207 s are 4320 whole units and 7 s, which leaves 53.
    const Case cases[] = {
        {2, 60, 150, 4, 30},  // 60 - 150 = -90: two units, 30 s to the next
        {2, 60, 30, 2, 30},
        {5, 20, 60, 6, 20},
        {5, 60, 0, 5, 60},
        {9, 60, 600, 10, 60},  // capped at the maximum
        {0, 60, 3 * 86400 + 7, 10, 53},
        {12, 60, 150, 12, 30},  // fuel from a reward above the maximum is kept
    };
    fuelFile(10, 60);
    for (const Case& c : cases)
    {
        setClock(kStartTime);
        previousRun(c.fuel, c.countdown);
        advanceClock(c.away);
        fuelTimer();
        EXPECT_EQ(fuel(), c.expectedFuel) << c.fuel << " fuel, " << c.countdown << " s, away " << c.away;
        EXPECT_EQ(countdown(), c.expectedCountdown)
            << c.fuel << " fuel, " << c.countdown << " s, away " << c.away;
        EXPECT_EQ(UserData::shared().get("scores_3", 0), c.expectedFuel);
        EXPECT_EQ(UserData::shared().get("scores_4", 0), c.expectedCountdown);
        EXPECT_EQ(UserData::shared().get("score_timer", ""), stampAt(kStartTime + c.away));
        // The timer must be gone before the next row writes its record, because it puts its own
        // stamp there when it is destroyed.
        restart();
    }
}

TEST_F(ScoreByTimeTest, StampFromTheYearBeforeCountsNoTime)
{
    // With no year in the stamp, the stored day 69 is later than the new day 0. Such a stamp must
    // leave fuel and countdown alone instead of producing a negative or huge time away.
    fuelFile(10, 60);
    setClock(1735689540);  // 2024-12-31 23:59:00 UTC
    previousRun(3, 40);
    setClock(1735689610);  // 2025-01-01 00:00:10
    fuelTimer();
    EXPECT_EQ(fuel(), 3);
    EXPECT_EQ(countdown(), 40);
}

TEST_F(ScoreByTimeTest, UnreadableStampCountsNoTime)
{
    fuelFile(10, 60);
    // The stamps have too few or too many fields, trailing text, or one field just out of range:
    // second 61, hour 24, day 366.
    for (const char* stamp :
         {"garbage", "1-2-3", "61-0-0-0", "1-2-3-4x", "0-0-24-3", "0-0-0-366", "1-2-3-4-5"})
    {
        UserData::shared().write("scores_3", 3);
        UserData::shared().write("scores_4", 40);
        UserData::shared().write("score_timer", stamp);
        // Capturing starts before the timer is created, since the stamp is read and reported at
        // that moment.
        LogCapture log;
        fuelTimer();
        EXPECT_EQ(countdown(), 40) << stamp;
        EXPECT_EQ(fuel(), 3) << stamp;
        EXPECT_TRUE(log.contains(std::string("time stamp [") + stamp + "]"));
        EXPECT_EQ(UserData::shared().get("score_timer", ""), stampAt(kStartTime))
            << "a fresh stamp replaces it";
        // The record stays and gets new values in the next row. The counter has to go as well, or
        // it would keep the amounts it read for this row.
        Singlton<ScoreByTime>::reset();
        Singlton<ScoreCounter>::reset();
    }
}

// With a delay of 0 or less, adding it would never lift the countdown above 0. One second left and
// 5 s away give 1 - 5 = -4: a delay of 1 needs five units to get back to 1, a delay of 10000 needs
// one and leaves 9996. A missing delay counts as 1, not as the built-in 60.
TEST_F(ScoreByTimeTest, DelayOutsideItsRangeIsClampedSoTheRefillEnds)
{
    struct Case
    {
        const char* file;
        int expectedDelay;
    };
    const Case cases[] = {
        {"<fuel><max value=\"10\"/><delay value=\"0\"/></fuel>", 1},
        {"<fuel><max value=\"10\"/></fuel>", 1},
        {"<fuel><max value=\"10\"/><delay value=\"-5\"/></fuel>", 1},
        {"<fuel><max value=\"10\"/><delay value=\"20000\"/></fuel>", 10000},
    };
    for (const Case& c : cases)
    {
        writeResource("ini/fuel.xml", c.file);
        setClock(kStartTime);
        previousRun(0, 1);
        advanceClock(5);
        LogCapture log;
        // This call creates the timer, so it has to stand after the log capture and before the
        // amounts are read.
        EXPECT_EQ(fuelTimer().delay(), c.expectedDelay) << c.file;
        EXPECT_TRUE(log.contains("per fuel unit is outside 1..10000")) << c.file;
        EXPECT_GE(countdown(), 1);
        EXPECT_LE(countdown(), c.expectedDelay);
        EXPECT_EQ(fuel(), c.expectedDelay == 1 ? 5 : 1);
        restart();
    }
}

TEST_F(ScoreByTimeTest, MissingCatalogueKeepsTheBuiltInValues)
{
    LogCapture log;
    EXPECT_EQ(fuelTimer().delay(), 60);
    EXPECT_EQ(fuelTimer().max_fuel(), 10);
    EXPECT_TRUE(log.contains("ini/fuel.xml"));
}

// No time has passed, yet fuel goes from 3 to 4: the oversized countdown ends like one that has
// run out, with one unit more and a full 60 s.
TEST_F(ScoreByTimeTest, CountdownAboveTheLimitIsNotTrusted)
{
    fuelFile(10, 60);
    previousRun(3, 20000);
    fuelTimer();
    EXPECT_EQ(countdown(), 60);
    EXPECT_EQ(fuel(), 4);
}

TEST_F(ScoreByTimeTest, EachTimerCallCountsOneSecond)
{
    fuelFile(10, 60);
    fuelTimer();
    // Fuel has to be below the maximum, as a full tank holds the countdown at its start.
    ScoreCounter::shared().setMoney(kMoneyFuel, 5, true);
    ticks(5);
    EXPECT_EQ(countdown(), 56) << "the first call fills the accumulator to 1, which is not yet above it";
    // The accumulator still holds 1, so each of these calls takes a second: 56 down to 0, which
    // gives the unit and restarts at 60.
    ticks(56);
    EXPECT_EQ(countdown(), 60);
    EXPECT_EQ(fuel(), 6);
    ticks(1, 5.f);
    EXPECT_EQ(countdown(), 59) << "at most one second per call";
}

TEST_F(ScoreByTimeTest, FullTankKeepsTheCountdownFull)
{
    fuelFile(10, 60);
    fuelTimer();
    // On a tank with room this would be 199 counted seconds, enough for three units.
    ticks(200);
    EXPECT_EQ(fuel(), 10);
    EXPECT_GE(countdown(), 59);
}

TEST_F(ScoreByTimeTest, FastBattleModeDoesNotSpeedUpTheRefill)
{
    fuelFile(10, 60);
    fuelTimer();
    ScoreCounter::shared().setMoney(kMoneyFuel, 0, true);
    engine::Director::getInstance()->getScheduler()->setTimeScale(2.f);
    // Each call passes 1 scaled second, which is 0.5 real ones. The accumulator first exceeds 1 at
    // the third call and then at every second one, so calls 3, 5, 7 and 9 take the countdown from
    // 60 to 56.
    ticks(9);  // 4.5 real seconds
    EXPECT_EQ(countdown(), 56);
    EXPECT_EQ(fuelTimer().getTotalGameTime(), 4);
}

TEST_F(ScoreByTimeTest, GameTimeKeepsTheFractionsOfSeconds)
{
    fuelFile(10, 60);
    UserData::shared().write("gametime", 100);
    fuelTimer();
    // 100 + 7 * 0.5 = 103.5, read as 103. Cutting each half second to a whole number would leave
    // it at 100.
    ticks(7, 0.5f);
    EXPECT_EQ(fuelTimer().getTotalGameTime(), 103);
    EXPECT_EQ(UserData::shared().get("gametime", 0), 103);
}

TEST_F(ScoreByTimeTest, TimerRunsEverySecondOfTheFrameLoop)
{
    fuelFile(10, 60);
    fuelTimer();
    ScoreCounter::shared().setMoney(kMoneyFuel, 0, true);
    // Ten seconds of frames give about ten timer calls, the first of which only fills the
    // accumulator. That makes 51, with one second either way for rounding in the frame times.
    step(600, 1.f / 60.f);
    EXPECT_GE(countdown(), 50);
    EXPECT_LE(countdown(), 52);
}

TEST_F(ScoreByTimeTest, SecondsCountedBeforeARestartAreNotCountedAgain)
{
    fuelFile(10, 60);
    fuelTimer();
    ScoreCounter::shared().setMoney(kMoneyFuel, 2, true);
    // Wall clock and timer advance together, as in play; 31 calls count 30 seconds. Were the old
    // stamp still in the record, the restart would take off the 31 s again: 30 - 31 = -1, giving a
    // third unit and 59 s.
    for (int i = 0; i < 31; ++i)
    {
        advanceClock(1);
        fuelTimer().update(1.f);
    }
    ASSERT_EQ(countdown(), 30);
    UserData::shared().save();  // as the screen that changed something does
    restart();
    fuelTimer();
    EXPECT_EQ(countdown(), 30);
    EXPECT_EQ(fuel(), 2);
}

TEST_F(ScoreByTimeTest, GoingToTheBackgroundSavesTheStampAndComingBackCountsTheTime)
{
    fuelFile(10, 60);
    fuelTimer();
    ScoreCounter::shared().setMoney(kMoneyFuel, 2, true);
    ScoreCounter::shared().setMoney(kMoneyFuelCountdown, 60, true);
    advanceClock(10);
    fuelTimer().savetime();
    restart();
    EXPECT_EQ(UserData::shared().get("score_timer", ""), stampAt(kStartTime + 10));
    advanceClock(150);
    // Creating the timer already counts the 150 s since the stamp: 60 - 150 = -90, two units and
    // 30 s. The check that follows must not count them twice. Counting from kStartTime instead
    // would leave 20 s.
    fuelTimer().checktime();
    EXPECT_EQ(fuel(), 4);
    EXPECT_EQ(countdown(), 30);
}

TEST_F(ScoreByTimeTest, DestructionWritesTheStamp)
{
    fuelFile(10, 60);
    // The id is read while the timer exists, because it is needed after the destruction to show
    // that the scheduler no longer holds a callback into a dead object.
    uint64_t timer = fuelTimer().getSchedulerId();
    ASSERT_TRUE(engine::Director::getInstance()->getScheduler()->isScheduled("scorebytime", timer));
    advanceClock(42);
    Singlton<ScoreByTime>::reset();
    EXPECT_EQ(UserData::shared().get("score_timer", ""), stampAt(kStartTime + 42));
    EXPECT_FALSE(engine::Director::getInstance()->getScheduler()->isScheduled("scorebytime", timer));
}

}  // namespace
}  // namespace td::test
