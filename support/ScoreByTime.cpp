/*
 * Turns elapsed real time into fuel. The countdown lives in ScoreCounter, and both the timer and
 * the check of the stored stamp only lower it there; the observer registered here reacts to the
 * new value, adds the fuel earned and winds the countdown up again. The parameters must therefore
 * be loaded and the observer registered before the first check. Stamps go into the in-memory
 * record, and only savetime() also saves it.
 */
#include "support/ScoreByTime.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "ml/loadxml/XmlDocument.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "support/WallClock.h"

namespace
{

const char kFuelFile[] = "ini/fuel.xml";
const char kTimerKey[] = "scorebytime";
const char kStampKey[] = "score_timer";
const char kGameTimeKey[] = "gametime";
// A longer countdown is not trusted; a longer delay would make every refill look like one.
const int kMaxCountdown = 10000;

long long secondsOfYear(int sec, int min, int hour, int yday)
{
    return sec + 60LL * min + 3600LL * hour + 86400LL * yday;
}

// The stamp's seconds into its year; false when it is not four fields in their ranges.
bool parseStamp(const std::string& stamp, long long& seconds)
{
    int sec = 0, min = 0, hour = 0, yday = 0, used = 0;
    // %n is not counted in the result of 4; comparing it with the length rejects text after the
    // last field. "5-30-14-100" gives 5 + 1800 + 50400 + 8640000 = 8692205.
    if (std::sscanf(stamp.c_str(), "%d-%d-%d-%d%n", &sec, &min, &hour, &yday, &used) != 4 ||
        used != static_cast<int>(stamp.size()))
        return false;
    if (sec < 0 || sec > 60 || min < 0 || min > 59 || hour < 0 || hour > 23 || yday < 0 || yday > 365)
        return false;
    seconds = secondsOfYear(sec, min, hour, yday);
    return true;
}

}  // namespace

ScoreByTime::~ScoreByTime()
{
    // The timer and the observer both hold callbacks that use this object, so they have to go
    // before it does.
    if (engine::Director* director = engine::Director::getInstance())
        director->getScheduler()->unschedule(kTimerKey, this);
    if (ScoreCounter* counter = ScoreCounter::existing())
        counter->observer(kMoneyFuelCountdown).remove(getID());
    writeStamp();
}

void ScoreByTime::onCreate()
{
    loadParameters();
    _totalGameTime = UserData::shared().get(kGameTimeKey, 0);
    ScoreCounter::shared()
        .observer(kMoneyFuelCountdown)
        .add(getID(), [this](int countdown) { onCountdown(countdown); });
    engine::Director::getInstance()->getScheduler()->schedule([this](float dt) { update(dt); }, this, 1.f,
                                                              false, kTimerKey);
    // Last, because time missed since the stamp becomes fuel only through the observer added
    // above.
    checktime();
}

void ScoreByTime::loadParameters()
{
    pugi::xml_document doc;
    // Without the file the defaults of the header stay: 10 units, 60 seconds each.
    if (!xmlLoader::loadDocument(doc, kFuelFile))
        return;
    pugi::xml_node root = xmlLoader::rootElement(doc);
    _maxFuel = root.child("max").attribute("value").as_int(0);
    int delay = root.child("delay").attribute("value").as_int(0);
    // At least 1, because onCountdown() divides by the delay; a missing element reads as 0 and
    // becomes 1.
    _delay = std::clamp(delay, 1, kMaxCountdown);
    if (_delay != delay)
        engine::log("ScoreByTime: [%s]: a delay of %d seconds per fuel unit is outside 1..%d; using %d",
                    kFuelFile, delay, kMaxCountdown, _delay);
    if (_maxFuel < 0)
    {
        engine::log("ScoreByTime: [%s]: a fuel maximum of %d is below 0; using 0", kFuelFile, _maxFuel);
        _maxFuel = 0;
    }
}

void ScoreByTime::update(float dt)
{
    float scale = engine::Director::getInstance()->getScheduler()->getTimeScale();
    // Fuel comes with real time: the fast battle mode speeds the timer up, not the refill.
    float seconds = scale > 0.f ? dt / scale : dt;
    ScoreCounter& counter = ScoreCounter::shared();
    // With full fuel the countdown is held near its start, so the first unit after spending takes
    // about a whole delay.
    if (counter.getMoney(kMoneyFuel) >= _maxFuel)
        counter.setMoney(kMoneyFuelCountdown, _delay, true);
    _accumulator += seconds;
    _gameTimeFraction += seconds;
    // The fraction is carried over: 0.7 and then 0.6 seconds add one whole second and keep 0.3.
    int whole = static_cast<int>(_gameTimeFraction);
    _totalGameTime += whole;
    _gameTimeFraction -= static_cast<float>(whole);
    // One call takes at most one second off the countdown; any further backlog stays in the
    // accumulator for later calls.
    if (_accumulator > 1.f)
    {
        _accumulator -= 1.f;
        counter.addMoney(kMoneyFuelCountdown, -1, true);
    }
    // The stamp moves with the countdown, so a restart counts only the time after it.
    writeStamp();
}

void ScoreByTime::checktime()
{
    ScoreCounter& counter = ScoreCounter::shared();
    std::string stamp = UserData::shared().get(kStampKey, std::string());
    if (stamp.empty())
    {
        // No stamp means a first run, which starts with full fuel.
        counter.setMoney(kMoneyFuelCountdown, _delay, true);
        counter.setMoney(kMoneyFuel, _maxFuel, true);
    }
    else
    {
        long long then = 0;
        long long elapsed = 0;
        if (parseStamp(stamp, then))
        {
            WallClock::LocalTime now = WallClock::shared().localTime();
            // The stamp has no year: a stamp later in the year than now, as after New Year or a
            // clock set back, counts as no time.
            elapsed = std::max(0LL, secondsOfYear(now.sec, now.min, now.hour, now.yday) - then);
        }
        else
        {
            engine::log("ScoreByTime: the time stamp [%s] of the record cannot be read; no time is counted",
                        stamp.c_str());
        }
        counter.addMoney(kMoneyFuelCountdown, -static_cast<int>(elapsed), true);
    }
    // The time just counted must not be counted again by the next check.
    writeStamp();
}

void ScoreByTime::savetime()
{
    writeStamp();
    UserData::shared().save();
}

void ScoreByTime::onCountdown(int countdown)
{
    ScoreCounter& counter = ScoreCounter::shared();
    if (countdown > kMaxCountdown)
    {
        // Setting 0 calls this observer again, and that inner call grants one unit if there is
        // room and restores the full delay.
        counter.setMoney(kMoneyFuelCountdown, 0, true);
        return;
    }
    if (countdown >= 1)
        return;
    // With a delay of 60, a countdown of 20 and 150 seconds away, -130 arrives: 130 / 60 + 1 = 3
    // units, and -130 + 180 leaves 50 seconds. The result lies in 1.._delay, so the nested call
    // made by setMoney returns at the check above.
    long long units = -static_cast<long long>(countdown) / _delay + 1;
    counter.setMoney(kMoneyFuelCountdown, static_cast<int>(countdown + units * _delay), true);
    // Units beyond the maximum are lost, but fuel already above it is not reduced.
    long long room = std::max(0LL, static_cast<long long>(_maxFuel) - counter.getMoney(kMoneyFuel));
    counter.addMoney(kMoneyFuel, static_cast<int>(std::min(units, room)), true);
    writeStamp();
}

void ScoreByTime::writeStamp()
{
    WallClock::LocalTime now = WallClock::shared().localTime();
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%d-%d-%d-%d", now.sec, now.min, now.hour, now.yday);
    UserData::shared().write(kStampKey, std::string(stamp));
    UserData::shared().write(kGameTimeKey, _totalGameTime);
}
