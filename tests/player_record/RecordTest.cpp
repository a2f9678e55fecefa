/*
 * Builds the same starting point for each record test and takes it apart again. Set-up drops
 * leftover singletons, points the file system at the scratch folder, writes an empty configuration
 * and installs a clock that reads the fixture's own counter. The singletons are created again on
 * first use, so a test can prepare files and time beforehand. Tear-down drops them while clock and
 * folders are still in place, because the fuel timer reads the time and writes to the record as it
 * goes.
 */
#include "tests/player_record/RecordTest.h"

#include <ctime>
#include <filesystem>
#include <memory>

#include "engine/files/FileUtils.h"
#include "ml/Config.h"
#include "platform/PlatformServices.h"
#include "support/Achievements.h"
#include "support/ScoreByTime.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"

namespace td::test
{

WallClock::LocalTime ManualClock::localTime() const
{
    std::time_t seconds = static_cast<std::time_t>(*_seconds);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    // The C library counts tm_year from 1900, while tm_yday starts at 0 for 1 January.
    return LocalTime{parts.tm_sec, parts.tm_min, parts.tm_hour, parts.tm_yday, parts.tm_year + 1900};
}

void RecordTest::SetUp()
{
    EngineTest::SetUp();
    resetServices();
    _resources.makeResourceRoot();
    engine::FileUtils::getInstance()->setWritablePath(_writable.path());
    writeResource("ini/config.xml", "<config/>");
    WallClock::install(std::make_unique<ManualClock>(&_now));
    platform::PlatformServices::install(nullptr);
}

void RecordTest::TearDown()
{
    resetServices();
    WallClock::install(nullptr);
    platform::PlatformServices::install(nullptr);
    engine::FileUtils::resetInstance();
    EngineTest::TearDown();
}

void RecordTest::resetServices()
{
    restart();
    Singlton<Config>::reset();
}

void RecordTest::restart()
{
    // Dependants first: the fuel timer writes its stamp into the record when it goes.
    Singlton<ScoreByTime>::reset();
    Singlton<Achievements>::reset();
    Singlton<ScoreCounter>::reset();
    Singlton<UserData>::reset();
}

bool RecordTest::fileExists(const std::string& name) const
{
    return std::filesystem::exists(_writable.path(name));
}

void RecordTest::config(const std::string& key, const std::string& value)
{
    Config::shared().set(key, value);
}

}  // namespace td::test
