// The shipped catalogues, and the check that td_catalogue makes of a resource folder.
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <list>
#include <string>

#include "app/AppDelegate.h"
#include "engine/files/FileUtils.h"
#include "game/LevelParams.h"
#include "game/mlUnitInfo.h"
#include "game/tower.h"
#include "game/unit/UnitLayer.h"
#include "ml/Config.h"
#include "tests/catalogues/CatalogueTest.h"
#include "tools/catalogue/CatalogueReport.h"

namespace td::test
{
namespace
{

// Runs its tests on the shipped resources, which replace the scratch root once the base has reset
// the catalogues.
class DemoCataloguesTest : public CatalogueTest
{
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        useShippedContent();
    }
};

TEST_F(DemoCataloguesTest, LoadWithoutAWarning)
{
    // Opened after SetUp(), so it holds what is logged from here on, while the report is made.
    LogCapture log;
    CatalogueReport report;

    // Compared with an empty vector instead of tested with empty(), so that a failure prints the
    // lines.
    EXPECT_EQ(log.lines(), std::vector<std::string>{});
    EXPECT_EQ(report.warnings(), std::vector<std::string>{});
    std::list<std::string> towers;
    mlTowersInfo::shared().fetch(towers);
    EXPECT_GE(towers.size(), 3u);
    EXPECT_GE(LevelParams::shared().getLevelCount(), 3);
    EXPECT_GE(LevelParams::shared().getMultiplayerCount(), 1);
}

TEST_F(DemoCataloguesTest, EveryTowerHasFiveLevelsOnTheFullScale)
{
    const mlTowersInfo& towers = mlTowersInfo::shared();
    std::list<std::string> names;
    towers.fetch(names);
    // Carries the highest damage value over all towers, for the check after the loop that the
    // scale is used right up to 10.
    int strongest = 0;
    for (const std::string& name : names)
    {
        const mlTowersInfo::towerInfo& tower = *towers.info(name);
        EXPECT_EQ(tower.cost.size(), 5u) << name;
        EXPECT_EQ(tower.costLab.size(), 5u) << name;
        EXPECT_EQ(tower.damage.size(), 5u) << name;
        for (unsigned level = 1; level <= 5; ++level)
        {
            EXPECT_GE(towers.get_dmg(name, level), 1) << name << " " << level;
            EXPECT_LE(towers.get_dmg(name, level), 10) << name << " " << level;
            // Levels count from 1, so the first has no earlier price to be compared with.
            if (level > 1)
            {
                EXPECT_GT(towers.getCost(name, level), towers.getCost(name, level - 1))
                    << name << " " << level;
            }
            strongest = std::max(strongest, towers.get_dmg(name, level));
        }
        // The unit of a tower level is named by tower and level, as in laser1. Its radius must
        // agree with the one the catalogue gives in pixels, apart from float rounding.
        EXPECT_NEAR(towers.radiusInPixels(name, 1), mlUnitInfo::shared().info(name + "1").radius, 1e-3)
            << name;
        EXPECT_EQ(mlUnitInfo::shared().info(name + "1").type, UnitType::tower) << name;
    }
    EXPECT_EQ(strongest, 10);
    EXPECT_EQ(mlUnitInfo::shared().info("plane").layer, kUnitLayerSky);
}

// td_catalogue run on a resource folder: its exit status and what it printed.
std::pair<int, std::string> runTool(const std::string& resources)
{
    // popen() passes on standard output only, so 2>&1 adds the error output to the text. The
    // quotes keep a path with spaces in one argument.
    std::string command = std::string(TD_CATALOGUE_TOOL) + " '" + resources + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {-1, ""};
    std::string output;
    std::array<char, 4096> buffer;
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), n);
    int status = pclose(pipe);
    // pclose() gives a wait status and not the exit code itself. A tool ended by a signal yields
    // -1, as does a pipe that cannot be opened.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

using CatalogueToolTest = CatalogueTest;

TEST_F(CatalogueToolTest, TheShippedResourcesPass)
{
    auto [status, output] = runTool(TD_RESOURCES);

    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("towers: 3, dig cost 40"), std::string::npos) << output;
    EXPECT_NE(output.find("  level 0 (ini/maps/map0.xml)"), std::string::npos) << output;
    // The leading line break keeps a text such as 10 warnings from matching.
    EXPECT_NE(output.find("\n0 warnings\n"), std::string::npos) << output;
}

TEST_F(CatalogueToolTest, GapsAreWarningsAndFailTheCheck)
{
    // laser gets two prices but a unit file for level 1 alone, which leads to two of the warnings
    // below. maser is listed as playable without an entry.
    writeTowers("default_playable=\"laser,maser\"", R"(<tower name="laser"><cost value="10,20"/></tower>)");
    writeTowerLevel("laser", 1, 10, 100);
    // The messages count levels from 0: level_2 is level 1 and needs map1.xml, which is not
    // written. That one gap shows up twice, as a missing map and as a failed load.
    write("ini/levels.xml", R"(<levels><level_1/><level_2/></levels>)");
    write("ini/maps/map0.xml", R"(<map><normal exclude="laser,hero,blaster"/></map>)");

    // The tool is a process of its own, so it sees the files of the scratch folder but none of
    // this test's singletons.
    auto [status, output] = runTool(resources());

    EXPECT_EQ(status, 1) << output;
    // Each warning is searched for separately, so their order and further output do not matter.
    for (const char* warning : {
             "warning: tower [laser] level 2 has no unit file [ini/units/laser2.xml]",
             "warning: tower [laser] has 2 level prices but 1 levels in its unit files",
             "warning: default_playable names [maser], which is no tower",
             "warning: level 1 has no map [ini/maps/map1.xml]",
             "warning: level 0 excludes [blaster], which is no tower",
             "warning: the level catalogue has no duel bets: a duel cannot start",
             "warning: while loading: cannot load xmlfile by path [ini/maps/map1.xml]",
         })
        EXPECT_NE(output.find(warning), std::string::npos) << warning << "\n" << output;
}

}  // namespace
}  // namespace td::test
