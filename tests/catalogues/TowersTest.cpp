/*
 * Checks the tower catalogue, which joins ini/towers.xml with one unit file per tower level, such
 * as ini/units/laser1.xml. The tests build both from small text helpers and query the shared
 * mlTowersInfo, which reads them on its first use, so files, settings and stored records are
 * prepared before that. Levels count from one; level 0, a level past the end and an unknown name
 * each have a defined answer. Selection, purchases and upgrade levels are kept in UserData, which
 * the tests read directly to see what was really stored.
 */
#include <climits>
#include <cstdio>
#include <list>
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "game/tower.h"
#include "support/UserData.h"
#include "tests/catalogues/CatalogueTest.h"

namespace td::test
{
namespace
{

// Name and body go in as they are, without escaping, so they must already be valid XML. The empty
// name is used on purpose by one test.
std::string tower(const std::string& name, const std::string& body)
{
    return "<tower name=\"" + name + "\">" + body + "</tower>";
}

// A tower's settings are child elements with a value attribute: value("sell", "0.6") gives <sell
// value="0.6"/>. The results can be joined to form a tower's body.
std::string value(const std::string& element, const std::string& text)
{
    return "<" + element + " value=\"" + text + "\"/>";
}

class TowersTest : public CatalogueTest
{
protected:
    // One level file with ordinary parameters for each name.
    void writeSingleLevels(const std::vector<std::string>& names) const
    {
        // Damage 10 and radius 100 at level 1. No maxlevel is given, so each of these towers has
        // exactly one level.
        for (const std::string& name : names)
            writeTowerLevel(name, 1, 10, 100);
    }
    static mlTowersInfo& towers() { return mlTowersInfo::shared(); }
};

TEST_F(TowersTest, PricesPerLevelAnd999BeyondTheList)
{
    // The lists are read by level less one. costlab has two entries, so level 3 already answers
    // 999 there while cost still gives 30.
    writeTowers("", tower("laser", value("cost", "10,20,30") + value("costlab", "5,15")));
    // One unit file is enough: the prices of levels 2 and 3 come from the list and do not depend
    // on the levels that could be read.
    writeSingleLevels({"laser"});
    struct Case
    {
        unsigned level;
        unsigned cost;
        unsigned costLab;
    };
    const Case cases[] = {{0, 999, 999}, {1, 10, 5}, {2, 20, 15}, {3, 30, 999}, {4, 999, 999}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(towers().getCost("laser", c.level), c.cost) << "level " << c.level;
        EXPECT_EQ(towers().getCostLab("laser", c.level), c.costLab) << "level " << c.level;
    }
    // An unknown tower answers 0 and not 999, so a price of 0 does not mean that the tower can be
    // had for free.
    EXPECT_EQ(towers().getCost("nosuch", 1), 0u);
    EXPECT_EQ(towers().getCostLab("nosuch", 1), 0u);
}

TEST_F(TowersTest, SellCostIsThePriceTimesTheRateTruncated)
{
    writeTowers("", tower("a", value("cost", "25,33") + value("sell", "0.6")) +
                        tower("b", value("cost", "10,35") + value("sell", "0.7")) +
                        tower("c", value("cost", "40")) +
                        tower("d", value("cost", "40") + value("sell", "1e39")));
    writeSingleLevels({"a", "b", "c", "d"});
    struct Case
    {
        const char* name;
        unsigned level;
        unsigned sell;
    };
    // 33 x 0.6 = 19.8 gives 19 and 35 x 0.7 = 24.5 gives 24. As a float, 0.7 is slightly below its
    // decimal value, so the 7 for 10 coins would become 6 if the product were cut in a wider type.
    // Outside the list the answer is 0, not a share of the 999 that getCost gives there, and a
    // tower without a sell rate also brings 0.
    const Case cases[] = {
        {"a", 1, 15},
        {"a", 2, 19},
        {"a", 3, 0},
        {"a", 0, 0},
        {"b", 1, 7},
        {"b", 2, 24},
        {"c", 1, 0},
        {"nosuch", 1, 0},
        // 1e39 reads as the largest float: the price stops at the largest number of coins.
        {"d", 1, UINT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(towers().getSellCost(c.name, c.level), c.sell) << c.name << " level " << c.level;
}

TEST_F(TowersTest, WithoutDefaultPlayableEveryTowerIsSelectedAndSelectable)
{
    // Written out of order on purpose: the playable names come back sorted, whereas fetch() keeps
    // the order of the file.
    writeTowers("", tower("c", "") + tower("a", "") + tower("b", ""));
    writeSingleLevels({"a", "b", "c"});

    EXPECT_EQ(towers().get_playable_count_max(), 3);
    EXPECT_EQ(towers().get_playable_count(), 3);
    std::vector<std::string> playable;
    towers().fetch_playable_tower_names(playable);
    EXPECT_EQ(playable, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(towers().get_playable("b", true));
}

TEST_F(TowersTest, SelectionIsLimitedToTheSizeOfTheDefaultSet)
{
    // The space after the first comma is part of the test: b must still be recognised. Three names
    // make three places, and that number stays the limit.
    writeTowers("default_playable=\"a, b,c\"", tower("a", "") + tower("b", "") + tower("c", "") +
                                                   tower("d", "") + tower("late", value("minlevel", "5")));
    writeSingleLevels({"a", "b", "c", "d", "late"});
    UserData& record = UserData::shared();

    EXPECT_EQ(towers().get_playable_count(), 3);
    EXPECT_FALSE(towers().get_playable("d", false));
    // All three places are taken, so the call is refused and leaves no entry in the record.
    EXPECT_FALSE(towers().set_playable("d", true));
    EXPECT_FALSE(record.isExist("tower_playable_d"));

    // Taking a out frees the place that d needs next.
    EXPECT_TRUE(towers().set_playable("a", false));
    // The fallback is the opposite of the expected value, here and two checks below, so an entry
    // that was never stored would fail the test.
    EXPECT_FALSE(record.get("tower_playable_a", true));
    EXPECT_TRUE(towers().set_playable("d", true));
    EXPECT_TRUE(record.get("tower_playable_d", false));
    EXPECT_TRUE(towers().get_playable("d", false));
    EXPECT_EQ(towers().get_playable_count(), 3);

    // A place is freed first, so that the refusal of late can only come from its minlevel and not
    // from the limit.
    EXPECT_TRUE(towers().set_playable("b", false));
    EXPECT_FALSE(towers().set_playable("late", true)) << "not available yet";
    // An unknown name is refused even when it is being taken out, so false does not always mean
    // that the limit was reached.
    EXPECT_FALSE(towers().set_playable("nosuch", false));
    EXPECT_FALSE(towers().get_playable("nosuch", false));
}

TEST_F(TowersTest, StoredSelectionWinsOverTheDefaultSet)
{
    writeTowers("default_playable=\"a\"", tower("a", "") + tower("b", ""));
    writeSingleLevels({"a", "b"});
    // Both entries contradict the default set and are written before the first towers() call, as
    // they would be in a saved game.
    UserData::shared().write("tower_playable_a", false);
    UserData::shared().write("tower_playable_b", true);

    EXPECT_FALSE(towers().get_playable("a", false));
    EXPECT_TRUE(towers().get_playable("b", false));
}

TEST_F(TowersTest, MinLevelMakesATowerAvailableOnceEnoughLevelsArePassed)
{
    writeTowers("", tower("first", "") + tower("late", value("minlevel", "5")) +
                        tower("upgraded", value("minlevel", "2")));
    writeSingleLevels({"first", "late", "upgraded"});
    UserData& record = UserData::shared();
    // The record has to be filled before the catalogue is first used, because availability is
    // worked out from the passed levels found there.
    record.level_setCountPassed(4);
    record.tower_upgradeLevel("upgraded", 3);
    // This is also the first use of the catalogue, after which the available tower stands at
    // upgrade level 1.
    ASSERT_TRUE(towers().isExist("late"));

    EXPECT_EQ(record.tower_upgradeLevel("first"), 1);
    EXPECT_EQ(record.tower_upgradeLevel("late"), 0);
    // A tower that already has a level keeps it: becoming available must not put level 3 back to
    // 1.
    EXPECT_EQ(record.tower_upgradeLevel("upgraded"), 3);

    // Four levels were passed, one short of the minlevel of late. This one makes up the
    // difference.
    record.level_complite(4);
    // The towers are checked again on request; the levels in the record are read only after this
    // call.
    towers().checkAvailabledTowers();
    EXPECT_EQ(record.tower_upgradeLevel("late"), 1);
    EXPECT_EQ(record.tower_upgradeLevel("upgraded"), 3);
}

TEST_F(TowersTest, ATowerWithoutAPriceCountsAsBought)
{
    writeTowers(
        "", tower("free", "") + tower("zero", value("price", "0")) + tower("paid", value("price", "100")));
    writeSingleLevels({"free", "zero", "paid"});
    struct Case
    {
        const char* name;
        int price;
        bool purchased;
    };
    // No price reads as -1 and counts as bought, and so does a price of 0. An unknown tower also
    // answers -1 but is not bought, so the price alone cannot tell the two apart.
    const Case cases[] = {{"free", -1, true}, {"zero", 0, true}, {"paid", 100, false}, {"nosuch", -1, false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(towers().get_coin_price(c.name), c.price) << c.name;
        EXPECT_EQ(towers().get_purchased(c.name), c.purchased) << c.name;
    }
    towers().set_purchased("paid");
    EXPECT_TRUE(towers().get_purchased("paid"));
    // Read with false as the fallback, so only a stored entry passes.
    EXPECT_TRUE(UserData::shared().get("tower_purchased_paid", false));
}

TEST_F(TowersTest, DisplayValuesRunFromOneToTheConfiguredMaximum)
{
    writeTowers("", tower("strong", "") + tower("weak", ""));
    // maxlevel in the first file is what brings the second level in; without it the tower would
    // end after level 1.
    writeTowerLevel("strong", 1, 20, 100, 1, 0, 1, "maxlevel=\"2\"");
    writeTowerLevel("strong", 2, 40, 200, 3, 0.5f, 0.5f);
    writeTowerLevel("weak", 1, 1, 10, 1, 0, 20);

    // The scale is set by the best value over all towers and levels: damage 40, radius 200 and one
    // shot a second. For weak, 1 / 40 x 9 + 1 = 1.225 shows 1, as do its radius, 10 / 200 x 9 + 1
    // = 1.45, and its speed of 1 / 20. Existing levels never show less than 1 here, so 0 stands
    // for a level or tower that does not exist.
    struct Case
    {
        const char* name;
        unsigned level;
        int damage;
        int range;
        int speed;
    };
    // Damage 20 of 40 shows 20 / 40 x 9 + 1 = 5.5; the second level fires 1 / (3 x 0.5 + 0.5) = 0.5 times
    // a second, half as often as the first.
    const Case cases[] = {
        {"strong", 1, 5, 5, 10}, {"strong", 2, 10, 10, 5}, {"weak", 1, 1, 1, 1},
        {"strong", 0, 0, 0, 0},  {"strong", 3, 0, 0, 0},   {"nosuch", 1, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(towers().get_dmg(c.name, c.level), c.damage) << c.name << " " << c.level;
        EXPECT_EQ(towers().get_rng(c.name, c.level), c.range) << c.name << " " << c.level;
        EXPECT_EQ(towers().get_spd(c.name, c.level), c.speed) << c.name << " " << c.level;
    }
    // The radius in pixels is the configured value, not the one on the display scale. It is
    // compared with a tolerance because it is a floating-point number.
    EXPECT_NEAR(towers().radiusInPixels("strong", 1), 100, 1e-3);
    EXPECT_NEAR(towers().radiusInPixels("strong", 2), 200, 1e-3);
    EXPECT_NEAR(towers().radiusInPixels("weak", 1), 10, 1e-3);
    EXPECT_EQ(towers().radiusInPixels("weak", 2), 0);
    EXPECT_EQ(towers().radiusInPixels("nosuch", 1), 0);
}

TEST_F(TowersTest, RawDamageAddsTheElementsAndTheScaleFollowsTheConfiguration)
{
    // The share of the best value is multiplied by the top of the scale less one, so by 4 here
    // where the default top of 10 gives 9.
    config("towerparameter_maxvalue", "5");
    writeTowers("", tower("plain", "") + tower("mixed", ""));
    writeTowerLevel("plain", 1, 16, 100);
    // 2 + 1 x 3 + 2 x 1 + 0.5 x 2 = 8, half of the strongest: 8 / 16 x 4 + 1 = 3.
    write(
        "ini/units/mixed1.xml",
        R"(<unit radius="100"><effects><positive damage="2" fireRate="1" fireTime="3" iceRate="2" iceTime="1"
             electroRate="0.5" electroTime="2"/></effects>
             <machine_unit><params><state_charging duration="1"/></params></machine_unit></unit>)");

    // The strongest tower always reaches the top: 16 / 16 x 4 + 1 = 5.
    EXPECT_EQ(towers().get_dmg("plain", 1), 5);
    EXPECT_EQ(towers().get_dmg("mixed", 1), 3);
}

TEST_F(TowersTest, ATopOfTheScaleNotAboveOneIsReplacedByTen)
{
    // A top of 1 would leave a factor of 0 and show every tower as 1, so the catalogue takes 10
    // instead.
    config("towerparameter_maxvalue", "1");
    writeTowers("", tower("only", ""));
    writeSingleLevels({"only"});
    LogCapture log;

    // The only tower is its own maximum: 10 / 10 x 9 + 1 = 10.
    EXPECT_EQ(towers().get_dmg("only", 1), 10);
    EXPECT_NEAR(towers().radiusInPixels("only", 1), 100, 1e-3);
    EXPECT_TRUE(log.contains("towerparameter_maxvalue [1] is not above 1; using 10"));
}

TEST_F(TowersTest, TheLevelCountComesFromTheFirstLevelOrItsTemplate)
{
    writeTowers("", tower("own", "") + tower("templated", "") + tower("single", ""));
    // Only the first file's maxlevel counts. The later files say 1, which must not shorten the
    // tower's three levels.
    for (int level = 1; level <= 3; ++level)
        writeTowerLevel("own", level, 10.f * level, 100, 1, 0, 1,
                        level == 1 ? "maxlevel=\"3\"" : "maxlevel=\"1\"");
    // The template supplies the level count, the damage and the speed; the two files built on it
    // add only their own radius.
    write("ini/units/base.xml", R"(<unit maxlevel="2"><effects><positive damage="30"/></effects>
        <machine_unit><params><state_charging duration="2"/></params></machine_unit></unit>)");
    write("ini/units/templated1.xml", R"(<unit template="ini/units/base.xml" radius="50"/>)");
    // The 0 here belongs to a second level and is ignored, like the 1 in the later files of the
    // first tower.
    write("ini/units/templated2.xml", R"(<unit template="ini/units/base.xml" maxlevel="0" radius="60"/>)");
    writeTowerLevel("single", 1, 10, 100);
    // This file is there but never becomes a level, because the first one announces no more than
    // itself.
    writeTowerLevel("single", 2, 10, 100);

    EXPECT_EQ(towers().info("own")->damage.size(), 3u);
    // Damage 30 is the highest of all, reached both by this level and by the template, so both
    // show 10.
    EXPECT_EQ(towers().get_dmg("own", 3), 10);
    ASSERT_EQ(towers().info("templated")->damage.size(), 2u);
    EXPECT_NEAR(towers().radiusInPixels("templated", 2), 60, 1e-3);
    EXPECT_EQ(towers().get_dmg("templated", 1), 10);
    EXPECT_EQ(towers().info("single")->damage.size(), 1u);
}

TEST_F(TowersTest, ALevelWithoutDamageRangeOrSpeedEndsTheTowersLevels)
{
    struct Case
    {
        const char* secondLevel;  // empty: no file
        const char* condition;
    };
    // Each file lacks exactly one thing: damage, radius, or the charging time from which the speed
    // is worked out. An absent file fails at the damage check, which comes first.
    const Case cases[] = {
        {"", "damage > 0"},
        {R"(<unit radius="10"><machine_unit><params><state_charging duration="1"/></params></machine_unit></unit>)",
         "damage > 0"},
        {R"(<unit><effects><positive damage="5"/></effects>
            <machine_unit><params><state_charging duration="1"/></params></machine_unit></unit>)",
         "radius > 0"},
        {R"(<unit radius="10"><effects><positive damage="5"/></effects></unit>)", "speed > 0"},
    };
    for (const Case& c : cases)
    {
        restart();
        writeTowers("", tower("broken", value("cost", "10,20,30")));
        writeTowerLevel("broken", 1, 10, 100, 1, 0, 1, "maxlevel=\"3\"");
        // The third level is sound but stays out of reach: reading ends at the first level that
        // fails, so no gap can arise in the list.
        writeTowerLevel("broken", 3, 10, 100);
        std::string second = resources() + "ini/units/broken2.xml";
        // A file left by an earlier row must not stand in for the second level, above all in a row
        // that wants none.
        std::remove(second.c_str());
        // The removal goes past FileUtils, which could otherwise still answer from its cached
        // entries.
        engine::FileUtils::getInstance()->purgeCachedEntries();
        if (*c.secondLevel)
            write("ini/units/broken2.xml", c.secondLevel);
        LogCapture log;

        EXPECT_EQ(towers().info("broken")->damage.size(), 1u) << c.condition;
        EXPECT_EQ(towers().get_dmg("broken", 2), 0);
        // Only the levels are cut short; the price list keeps all its entries.
        EXPECT_EQ(towers().getCost("broken", 2), 20u);
        EXPECT_TRUE(log.contains(
            "ini/units/broken2.xml: tower [broken] level 2: " + std::string(c.condition) + " does not hold"))
            << c.condition;
    }
}

TEST_F(TowersTest, MalformedEntriesAreLoggedAndReplaced)
{
    // The cost list has a word, a negative number and a trailing comma. The tower odd appears
    // twice, and the last tower has an empty name.
    writeTowers("digcost=\"lots\"",
                tower("odd", value("cost", "10,abc,-5,") + value("sell", "-0.5") + value("minlevel", "two")) +
                    tower("odd", value("cost", "1")) + tower("", value("cost", "1")));
    writeSingleLevels({"odd"});
    LogCapture log;

    const mlTowersInfo::towerInfo* odd = towers().info("odd");
    // Stops the test here if the tower is not found, since the pointer is used right below.
    ASSERT_NE(odd, nullptr);
    // A bad entry becomes 999 and keeps its place, so the prices after it stay with their levels.
    // The -5 is refused and does not wrap round to a huge unsigned price, and the trailing comma
    // adds no fourth entry. The 10 also shows that the first of the two towers was kept.
    EXPECT_EQ(odd->cost, (std::vector<unsigned>{10, 999, 999}));
    EXPECT_EQ(odd->sellRate, 0);
    EXPECT_EQ(odd->minLevel, 0);
    EXPECT_EQ(towers().getCostFotDig(), 0);
    EXPECT_FALSE(towers().isExist(""));
    for (const char* line : {
             "ini/towers.xml: towers: digcost [lots] is not a number; using 0",
             "ini/towers.xml: tower [odd] cost: value [abc] is not a number; using 999",
             "ini/towers.xml: tower [odd] cost: value [-5] is not a number; using 999",
             "ini/towers.xml: tower [odd] sell: a negative sell rate; using 0",
             "ini/towers.xml: tower [odd] minlevel: value [two] is not a number; using 0",
             "ini/towers.xml: tower [odd]: a second tower of this name; skipped",
             "ini/towers.xml: tower []: the tower has no name; skipped",
         })
        EXPECT_TRUE(log.contains(line)) << line;
}

TEST_F(TowersTest, AMissingCatalogueLeavesItEmpty)
{
    // Nothing is written in this test. The queries have to work on an empty catalogue, with the
    // load error in the log as the only sign.
    LogCapture log;

    std::list<std::string> names;
    towers().fetch(names);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(towers().getCostFotDig(), 0);
    EXPECT_EQ(towers().get_playable_count_max(), 0);
    EXPECT_FALSE(towers().isExist("laser"));
    EXPECT_TRUE(log.contains("cannot load xmlfile by path [ini/towers.xml]"));
}

TEST_F(TowersTest, ListingsFollowTheFileAndTheNames)
{
    // The XML comment between the towers must not use up a position, so mid has order 2.
    writeTowers("digcost=\"25\"",
                tower("zeta", "") + "<!-- between -->" + tower("alpha", "") + tower("mid", ""));
    writeSingleLevels({"zeta", "alpha", "mid"});

    std::list<std::string> names;
    towers().fetch(names);
    EXPECT_EQ(names, (std::list<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(towers().info("mid")->order, 2);
    EXPECT_EQ(towers().getCostFotDig(), 25);
}

TEST_F(TowersTest, TheDescriptionIsTheLocalisedText)
{
    // The language is forced to en, so the text does not depend on the system's language.
    write("lang/lang.xml",
          R"(<lang><languages default="en" forced="en"><language en="lang/en.plist"/></languages></lang>)");
    write("lang/en.plist",
          R"(<plist version="1.0"><dict><key>laser_desc</key><string>Burns a hole</string></dict></plist>)");
    // desc holds a key of the language file, not the text itself.
    writeTowers("", tower("laser", value("desc", "laser_desc")) + tower("plain", ""));
    writeSingleLevels({"laser", "plain"});

    EXPECT_EQ(towers().get_desc("laser", 1), "Burns a hole");
    // The description belongs to the tower: a level that does not exist gives the same text.
    EXPECT_EQ(towers().get_desc("laser", 7), "Burns a hole");
    EXPECT_EQ(towers().get_desc("plain", 1), "");
    EXPECT_EQ(towers().get_desc("nosuch", 1), "");
}

}  // namespace
}  // namespace td::test
