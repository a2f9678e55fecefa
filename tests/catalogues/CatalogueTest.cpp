/*
 * Gives each catalogue test a clean start: the level, tower, unit and language singletons and the
 * macros are dropped before and after it, so nothing loaded by one test is seen by the next. A
 * test then either writes small XML files of its own or switches to the shipped resources.
 */
#include "tests/catalogues/CatalogueTest.h"

#include <memory>

#include "app/AppDelegate.h"
#include "engine/files/FileUtils.h"
#include "game/LevelParams.h"
#include "game/mlUnitInfo.h"
#include "game/tower.h"
#include "ml/Config.h"
#include "ml/Language.h"
#include "ml/loadxml/Macros.h"

namespace td::test
{

void CatalogueTest::SetUp()
{
    RecordTest::SetUp();
    resetCatalogues();
    Singlton<Language>::reset();
    xmlLoader::macros::clear();
    config("towerparameter_maxvalue", "10");
    config("useFuel", "yes");
    auto recording = std::make_unique<platform::DesktopPlatform>();
    // The raw pointer is taken before the move, which empties the unique_ptr. platform() hands it
    // out while the installed services own the object.
    _platform = recording.get();
    platform::PlatformServices::install(std::move(recording));
}

void CatalogueTest::TearDown()
{
    // The base class goes last, the reverse of SetUp().
    resetCatalogues();
    Singlton<Language>::reset();
    xmlLoader::macros::clear();
    RecordTest::TearDown();
}

void CatalogueTest::resetCatalogues()
{
    Singlton<LevelParams>::reset();
    Singlton<mlTowersInfo>::reset();
    Singlton<mlUnitInfo>::reset();
}

void CatalogueTest::useShippedContent()
{
    // Config is dropped and the root set before AppDelegate applies its configurations, so that
    // they start from an empty Config.
    Singlton<Config>::reset();
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(std::string(TD_RESOURCES) + "/");
    AppDelegate app;
    app.configurePath();
    app.applyConfigurations();
    app.loadXmlValues();
}

void CatalogueTest::restart()
{
    resetCatalogues();
    RecordTest::restart();
}

std::string CatalogueTest::resources()
{
    return engine::FileUtils::getInstance()->getDefaultResourceRootPath();
}

void CatalogueTest::write(const std::string& relative, const std::string& content) const
{
    writeResource(relative, content);
    // Entries cached before the write could otherwise still answer for this path.
    engine::FileUtils::getInstance()->purgeCachedEntries();
}

void CatalogueTest::writeTowerLevel(const std::string& name, int level, float damage, float radius,
                                    int volume, float delay, float charging,
                                    const std::string& unitAttributes) const
{
    // to_string writes floats with six decimals: laser, 1, 10, 100 gives ini/units/laser1.xml with
    // radius 100.000000 and damage 10.000000. unitAttributes goes in as it is, so it must be
    // finished XML attribute text.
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

}  // namespace td::test
