#include "tests/catalogues/CatalogueTest.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/files/FileUtils.h"
#include "game/LevelParams.h"
#include "game/mlUnitInfo.h"
#include "game/tower.h"
#include "ml/Config.h"
#include "ml/Language.h"
#include "ml/loadxml/Macros.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"

namespace fs = std::filesystem;

namespace td::test
{

void CatalogueTest::SetUp()
{
    EngineTest::SetUp();
    restart();
    Singlton<Config>::reset();
    Singlton<Language>::reset();
    xmlLoader::macros::clear();
    engine::FileUtils::resetInstance();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "_" + test->name();
    for (char& c : name)
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    fs::path base =
        fs::path(::testing::TempDir()) / ("catalogues_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(base);
    fs::create_directories(base / "resources");
    fs::create_directories(base / "writable");
    _base = base.string();
    _resources = (base / "resources").string() + "/";
    _writable = (base / "writable").string() + "/";
    auto* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(_resources);
    files->setWritablePath(_writable);
    files->setSearchPaths({""});
    write("ini/config.xml", "<config/>");
    config("towerparameter_maxvalue", "10");
    config("useFuel", "yes");
    auto recording = std::make_unique<platform::DesktopPlatform>();
    _platform = recording.get();
    platform::PlatformServices::install(std::move(recording));
}

void CatalogueTest::TearDown()
{
    restart();
    Singlton<Config>::reset();
    Singlton<Language>::reset();
    xmlLoader::macros::clear();
    platform::PlatformServices::install(nullptr);
    engine::FileUtils::resetInstance();
    fs::remove_all(_base);
    EngineTest::TearDown();
}

void CatalogueTest::restart()
{
    Singlton<LevelParams>::reset();
    Singlton<mlTowersInfo>::reset();
    Singlton<mlUnitInfo>::reset();
    Singlton<ScoreCounter>::reset();
    Singlton<UserData>::reset();
}

void CatalogueTest::write(const std::string& relative, const std::string& content) const
{
    fs::path path = fs::path(_resources) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    engine::FileUtils::getInstance()->purgeCachedEntries();
}

void CatalogueTest::writeTowerLevel(const std::string& name, int level, float damage, float radius,
                                    int volume, float delay, float charging,
                                    const std::string& unitAttributes) const
{
    write("ini/units/" + name + std::to_string(level) + ".xml",
          "<unit radius=\"" + std::to_string(radius) + "\" " + unitAttributes + ">" +
              "<effects><positive damage=\"" + std::to_string(damage) + "\"/></effects>" +
              "<machine_unit><params><state_readyfire charge_volume=\"" + std::to_string(volume) +
              "\" delay=\"" + std::to_string(delay) + "\"/><state_charging duration=\"" +
              std::to_string(charging) + "\"/></params></machine_unit></unit>");
}

void CatalogueTest::writeTowers(const std::string& attributes, const std::string& entries) const
{
    write("ini/towers.xml", "<towers " + attributes + ">" + entries + "</towers>");
}

void CatalogueTest::config(const std::string& key, const std::string& value)
{
    Config::shared().set(key, value);
}

}  // namespace td::test
