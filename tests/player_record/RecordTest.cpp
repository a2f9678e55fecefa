#include "tests/player_record/RecordTest.h"

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/files/FileUtils.h"
#include "ml/Config.h"
#include "platform/PlatformServices.h"
#include "support/Achievements.h"
#include "support/ScoreByTime.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"

namespace fs = std::filesystem;

namespace td::test
{

WallClock::LocalTime ManualClock::localTime() const
{
    std::time_t seconds = static_cast<std::time_t>(*_seconds);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    return LocalTime{parts.tm_sec, parts.tm_min, parts.tm_hour, parts.tm_yday, parts.tm_year + 1900};
}

void RecordTest::SetUp()
{
    EngineTest::SetUp();
    resetServices();
    engine::FileUtils::resetInstance();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "_" + test->name();
    for (char& c : name)
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    fs::path base =
        fs::path(::testing::TempDir()) / ("player_record_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(base);
    fs::create_directories(base / "writable");
    fs::create_directories(base / "resources");
    _base = base.string();
    _writable = (base / "writable").string() + "/";
    _resources = (base / "resources").string() + "/";
    auto* files = engine::FileUtils::getInstance();
    files->setWritablePath(_writable);
    files->setDefaultResourceRootPath(_resources);
    files->setSearchPaths({""});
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
    fs::remove_all(_base);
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

void RecordTest::writeResource(const std::string& relative, const std::string& content) const
{
    fs::path path = fs::path(_resources) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

std::string RecordTest::writeFile(const std::string& name, const std::string& content) const
{
    std::string path = _writable + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

std::string RecordTest::readFile(const std::string& name) const
{
    std::ifstream in(_writable + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool RecordTest::fileExists(const std::string& name) const
{
    return fs::exists(_writable + name);
}

void RecordTest::config(const std::string& key, const std::string& value)
{
    Config::shared().set(key, value);
}

}  // namespace td::test
