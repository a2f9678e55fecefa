/*
 * Writes small XML files, loads them through the shared LevelParams and checks the prices,
 * rewards, lives and waves it answers. Queries take a zero-based level index, while the elements
 * of ini/levels.xml count from one, so index 0 is level_1 and goes with ini/maps/map0.xml. A test
 * writes its files and settings before its first levels() call, because the catalogue is read from
 * what exists by then. Starting or finishing a level moves money in ScoreCounter and stars in
 * UserData, so those tests read both back, some of them again after restart() to see what was
 * saved.
 */
#include <string>

#include "game/LevelParams.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "tests/catalogues/CatalogueTest.h"

namespace td::test
{
namespace
{

class LevelParamsTest : public CatalogueTest
{
protected:
    // The body goes inside the root element, so a test passes only the level and bet elements. An
    // empty body still gives a readable file without levels, which is a different case from having
    // no file.
    void writeLevels(const std::string& body) const
    {
        write("ini/levels.xml", "<levels>" + body + "</levels>");
    }
    // The index counts from zero: writeMap(0, ...) belongs to level_1. The root gets no attributes
    // here, so a test that needs them on the map element writes the file itself.
    void writeMap(int index, const std::string& body) const
    {
        write("ini/maps/map" + std::to_string(index) + ".xml", "<map>" + body + "</map>");
    }
    // Asked for at each use instead of being kept in the fixture, so that a test which calls
    // restart() goes on with the catalogue of the new run.
    static LevelParams& levels() { return LevelParams::shared(); }
    static int money(unsigned kind) { return ScoreCounter::shared().getMoney(kind); }
    // The money kind and amount playing costs.
    static std::pair<int, int> pay(int level, GameMode mode)
    {
        // Both are filled by getPayForLevel. A level that costs nothing comes back as kind -1 with
        // cost 0, so the kind has to be compared as well as the cost.
        int kind = 0;
        int cost = 0;
        levels().getPayForLevel(level, mode, kind, cost);
        return {kind, cost};
    }
};

TEST_F(LevelParamsTest, NumberingStopsAtTheFirstGap)
{
    // level_3 is left out, so counting ends at 2 and level_4 stays out of the catalogue although
    // it is in the file.
    writeLevels(R"(<level_1 star1="10"/><level_2 star1="20"/><level_4 star1="40"/>)");
    writeMap(0, "");
    writeMap(1, "");

    EXPECT_EQ(levels().getLevelCount(), 2);
    // Index 1 is level_2, whose star1 is 20; an index taken as one-based would give 10.
    EXPECT_EQ(levels().getAwardGold(1, 1, GameMode::normal), 20);
    // An index past the end answers a null pointer, which a caller has to check before use.
    EXPECT_EQ(levels().level(2), nullptr);
}

TEST_F(LevelParamsTest, TheLevelFileGivesStartMoneyLivesWavesAndExclusions)
{
    // The excludetext here is the answer for hard mode, whose map element has no exclude list. The
    // normal element has its own list, and that one wins.
    writeLevels(R"(<level_1 excludetext="tesla"/><level_2/>)");
    writeMap(
        0, R"(<normal startscore="220" healths="20" exclude="laser,hero"/><hard startscore="150" healths="7"/>
        <waves><wave/><wave/><!-- no wave --><wave dev="yes"/></waves><waves_hard><wave/></waves_hard>)");
    // This map has no normal element: the attributes stand on the root and serve normal mode. Hard
    // mode does not take them over and answers zeros.
    write("ini/maps/map1.xml", R"(<map startscore="90" healths="3"><waves><wave/></waves></map>)");

    struct Case
    {
        int level;
        GameMode mode;
        int startMoney;
        int lives;
        int waves;
        const char* exclude;
    };
    // Level 0 has three wave elements in normal mode, and the XML comment between them is not
    // counted. Survival and multiplayer answer zeros and an empty list even for this fully
    // described level.
    const Case cases[] = {
        {0, GameMode::normal, 220, 20, 3, "laser,hero"},
        {0, GameMode::hard, 150, 7, 1, "tesla"},
        {1, GameMode::normal, 90, 3, 1, ""},
        {1, GameMode::hard, 0, 0, 0, ""},
        {0, GameMode::survival, 0, 0, 0, ""},
        {0, GameMode::multiplayer, 0, 0, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("level " + std::to_string(c.level) + " mode " +
                     std::to_string(static_cast<int>(c.mode)));
        EXPECT_EQ(levels().getStartGear(c.level, c.mode), c.startMoney);
        EXPECT_EQ(levels().getLives(c.level, c.mode), c.lives);
        EXPECT_EQ(levels().getWaveCount(c.level, c.mode), c.waves);
        EXPECT_EQ(levels().getExclude(c.level, c.mode), c.exclude);
    }
}

TEST_F(LevelParamsTest, PayForLevelAcrossModesAndFuel)
{
    struct Case
    {
        const char* useFuel;
        const char* attributes;
        GameMode mode;
        int kind;
        int cost;
    };
    // Without useFuel only the gold price counts, and survival is free. With it, an absent fuel
    // attribute costs 1, while an explicit 0 turns to gold in normal and hard mode and makes
    // survival free. Hard mode reads fuelhard, so fuel="2" fuelhard="5" costs 5 there and 2 in the
    // other two modes.
    const Case cases[] = {
        {"no", R"(gold="50" fuel="4")", GameMode::normal, kMoneyGold, 50},
        {"no", R"(gold="50" fuel="4")", GameMode::hard, kMoneyGold, 50},
        {"no", R"(gold="50")", GameMode::survival, -1, 0},
        {"no", "", GameMode::normal, -1, 0},
        {"yes", R"(gold="50")", GameMode::normal, kMoneyFuel, 1},
        {"yes", R"(gold="50" fuel="0")", GameMode::normal, kMoneyGold, 50},
        {"yes", R"(fuel="2" fuelhard="5")", GameMode::normal, kMoneyFuel, 2},
        {"yes", R"(fuel="2" fuelhard="5")", GameMode::hard, kMoneyFuel, 5},
        {"yes", R"(fuel="2" fuelhard="5")", GameMode::survival, kMoneyFuel, 2},
        {"yes", R"(gold="50" fuel="0" fuelhard="0")", GameMode::survival, -1, 0},
        {"yes", R"(gold="50" fuel="0" fuelhard="0")", GameMode::hard, kMoneyGold, 50},
    };
    for (const Case& c : cases)
    {
        // The restart comes before the setting and the files, so that the catalogue is built from
        // this row and not from the one before.
        restart();
        config("useFuel", c.useFuel);
        writeLevels(std::string("<level_1 ") + c.attributes + "/>");
        writeMap(0, "");
        EXPECT_EQ(pay(0, c.mode), std::make_pair(c.kind, c.cost))
            << "useFuel " << c.useFuel << ", " << c.attributes << ", mode " << static_cast<int>(c.mode);
    }
}

TEST_F(LevelParamsTest, RewardsPerModeAndStars)
{
    writeLevels(
        R"(<level_1 star1="10" star2="20" star3="30" tickets="2" starhard="70" starshard="2" ticketshard="5"/>
        <multiplayer_bets><bet type="gold" cost="50" award="90"/></multiplayer_bets>)");
    writeMap(0, "");
    struct Case
    {
        GameMode mode;
        int stars;
        int gold;
    };
    // Hard mode pays starhard as one sum: two stars give 70, not the 20 of star2. Survival with
    // one star pays star1. A duel pays the award of the selected bet whatever the stars, so even
    // zero stars answer 90 here.
    const Case cases[] = {
        {GameMode::normal, 0, 0},       {GameMode::normal, 1, 10},      {GameMode::normal, 3, 30},
        {GameMode::hard, 0, 0},         {GameMode::hard, 2, 70},        {GameMode::survival, 1, 10},
        {GameMode::multiplayer, 0, 90}, {GameMode::multiplayer, 3, 90},
    };
    for (const Case& c : cases)
        EXPECT_EQ(levels().getAwardGold(0, c.stars, c.mode), c.gold)
            << "mode " << static_cast<int>(c.mode) << ", stars " << c.stars;
    // Hard mode takes its star limit from starshard and its tickets from ticketshard. Survival has
    // neither stars nor tickets, although it shares the level's gold.
    EXPECT_EQ(levels().getMaxStars(0, GameMode::normal), 3);
    EXPECT_EQ(levels().getMaxStars(0, GameMode::hard), 2);
    EXPECT_EQ(levels().getMaxStars(0, GameMode::survival), 0);
    EXPECT_EQ(levels().getTickets(0, GameMode::normal), 2);
    EXPECT_EQ(levels().getTickets(0, GameMode::hard), 5);
    EXPECT_EQ(levels().getTickets(0, GameMode::survival), 0);
}

TEST_F(LevelParamsTest, DefaultsOfALevelElement)
{
    writeLevels("<level_1/>");
    writeMap(0, "");

    // The defaults differ by mode: an absent star2 is worth 1 gold, an absent starhard is worth
    // nothing.
    EXPECT_EQ(levels().getAwardGold(0, 2, GameMode::normal), 1);
    EXPECT_EQ(levels().getAwardGold(0, 1, GameMode::hard), 0);
    EXPECT_EQ(levels().getMaxStars(0, GameMode::hard), 0);
    // The cast makes this a pair of two ints, the type pay() returns. With no price attributes at
    // all, both modes cost one fuel.
    EXPECT_EQ(pay(0, GameMode::normal), std::make_pair(int(kMoneyFuel), 1));
    EXPECT_EQ(pay(0, GameMode::hard), std::make_pair(int(kMoneyFuel), 1));
}

TEST_F(LevelParamsTest, UnknownLevelsShowTheErrorAndAnswerZero)
{
    writeLevels("<level_1/>");
    writeMap(0, "");
    LogCapture log;

    // Only index 0 exists. Each query for index 5 gives a neutral answer, 0 or kind -1, and the
    // reason goes to the log.
    EXPECT_EQ(levels().getMaxStars(5, GameMode::normal), 0);
    EXPECT_EQ(levels().getAwardGold(5, 3, GameMode::normal), 0);
    EXPECT_EQ(pay(5, GameMode::hard), std::make_pair(-1, 0));
    EXPECT_EQ(levels().getLives(5, GameMode::normal), 0);
    // The four queries leave exactly two award lines between them, so the count catches a silent
    // query as well as one that reports twice.
    EXPECT_EQ(log.count("Error: Sorry, I have not award for level [5]"), 2u);
    EXPECT_TRUE(log.contains("Error: Sorry, I have not fuel for level [5]"));
    // The price query reports both fuel and gold, since neither can be found for an unknown level.
    EXPECT_TRUE(log.contains("Error: Sorry, I have not gold for level [5]"));
    EXPECT_TRUE(log.contains("LevelParams: ini/levels.xml has no level [5]"));
}

TEST_F(LevelParamsTest, BetsAreReadInOrderAndSelected)
{
    writeLevels(R"(<multiplayer_bets><bet type="fuel" cost="1" award="2"/><bet type="coins" cost="5"/>
        <bet type="gold" cost="50" award="100"/><bet type="ticket"/></multiplayer_bets>)");
    // The capture has to exist before the first levels() call, or the line about the bad bet would
    // be lost.
    LogCapture log;

    // Four bets are in the file, but the one of type coins is dropped, so the ticket bet moves up
    // to index 2. Its absent cost reads as 0.
    ASSERT_EQ(levels().getMultiplayerCount(), 3);
    EXPECT_EQ(levels().getMultiplayerBet(2).kind, int(kMoneyTickets));
    EXPECT_EQ(levels().getMultiplayerBet(2).cost, 0);
    // The first bet is selected until another one is chosen. The file has no levels at all: a duel
    // takes its price from the bet, so any level index gives the same answer.
    EXPECT_EQ(pay(0, GameMode::multiplayer), std::make_pair(int(kMoneyFuel), 1));
    // This index counts the bets that were kept, so 1 is the gold bet. The log message below
    // counts the elements of the file from zero, where 1 is the dropped coins bet.
    levels().setPayForMultiplayer(1);
    EXPECT_EQ(pay(7, GameMode::multiplayer), std::make_pair(int(kMoneyGold), 50));
    EXPECT_EQ(levels().getAwardGold(7, 0, GameMode::multiplayer), 100);
    EXPECT_TRUE(
        log.contains("ini/levels.xml: multiplayer_bets bet 1: type [coins] is none of gold, fuel, ticket"));
}

TEST_F(LevelParamsTest, ACatalogueWithoutBetsMakesNoDuelPrice)
{
    writeLevels("<level_1/>");
    writeMap(0, "");
    LogCapture log;

    EXPECT_EQ(pay(0, GameMode::multiplayer), std::make_pair(-1, 0));
    EXPECT_EQ(levels().getAwardGold(0, 1, GameMode::multiplayer), 0);
    // The log holds the text of the condition that does not hold: with no bets, no index is below
    // the size.
    EXPECT_TRUE(log.contains("_currentBetIndex < _multiplayerBet.size()"));
}

TEST_F(LevelParamsTest, StartingALevelTakesItsPriceAndSaves)
{
    // The second level sets fuel to 0, which makes its price 30 gold in normal mode and nothing in
    // survival.
    writeLevels(R"(<level_1 fuel="2"/><level_2 fuel="0" gold="30"/>)");
    writeMap(0, "");
    writeMap(1, "");
    ScoreCounter::shared().setMoney(kMoneyFuel, 5, true);
    ScoreCounter::shared().setMoney(kMoneyGold, 100, true);
    config("useStatistic", "yes");

    levels().onLevelStarted(0, GameMode::normal);
    levels().onLevelStarted(1, GameMode::normal);
    levels().onLevelStarted(1, GameMode::survival);
    // Fuel goes from 5 to 3 and gold from 100 to 70. The survival start takes nothing.
    EXPECT_EQ(money(kMoneyFuel), 3);
    EXPECT_EQ(money(kMoneyGold), 70);
    // The whole list is compared, so the fuel payment and the free start must not add an event of
    // their own.
    EXPECT_EQ(platform().calls(), (std::vector<std::string>{"logEvent SpentGold count=30 where=level_pay"}));
    // The test never calls save(), so balances that outlive the restart were saved by
    // onLevelStarted itself.
    restart();
    EXPECT_EQ(money(kMoneyFuel), 3);
    EXPECT_EQ(money(kMoneyGold), 70);
}

TEST_F(LevelParamsTest, StarsAreCreditedOnlyBeyondTheStoredTotal)
{
    writeLevels(R"(<level_1/><level_2/><level_3/>
        <level_4 star1="10" star2="20" star3="30" tickets="2" starhard="70" starshard="2" ticketshard="5"/>)");
    // The amounts are balances, not gains. The second win with two stars adds star2, 30 + 20 = 50,
    // and a hard win adds 70 gold and 5 tickets. The first win stores 3 stars; the hard total of 4
    // exceeds that by one, so only one more star is credited, and later battles add none.
    struct Step
    {
        GameMode mode;
        int stars;
        int gold;
        int tickets;
        int starsMoney;
        int stored;
    };
    // Cumulative amounts after each finished battle of level 3.
    const Step steps[] = {
        {GameMode::normal, 0, 0, 2, 0, 0},     // a loss pays the tickets only
        {GameMode::normal, 3, 30, 4, 3, 3},    //
        {GameMode::normal, 2, 50, 6, 3, 3},    // a worse replay pays gold and tickets, no stars
        {GameMode::hard, 2, 120, 11, 4, 4},    // the hard total is twice starshard
        {GameMode::hard, 1, 190, 16, 4, 4},    //
        {GameMode::normal, 3, 220, 18, 4, 4},  //
    };
    // There is no restart between the steps: each one builds on the record the last one left, so
    // their order matters.
    for (const Step& s : steps)
    {
        levels().onLevelFinished(3, s.stars, s.mode);
        SCOPED_TRACE("mode " + std::to_string(static_cast<int>(s.mode)) + ", stars " +
                     std::to_string(s.stars));
        EXPECT_EQ(money(kMoneyGold), s.gold);
        EXPECT_EQ(money(kMoneyTickets), s.tickets);
        EXPECT_EQ(money(kMoneyStars), s.starsMoney);
        // The record key uses the zero-based index, so levelstars_3 belongs to level_4.
        EXPECT_EQ(UserData::shared().get("levelstars_3", 0), s.stored);
    }
    restart();
    EXPECT_EQ(money(kMoneyStars), 4) << "saved";
    EXPECT_EQ(UserData::shared().get("levelstars_3", 0), 4);
}

TEST_F(LevelParamsTest, ADuelWinPaysTheBetsAwardOnly)
{
    writeLevels(R"(<level_1 tickets="3"/><multiplayer_bets><bet type="fuel" cost="1" award="2"/>
        <bet type="ticket" cost="1" award="4"/></multiplayer_bets>)");
    writeMap(0, "");
    levels().setPayForMultiplayer(1);

    // Zero stars is a lost duel. It pays nothing, not even the level's own 3 tickets.
    levels().onLevelFinished(0, 0, GameMode::multiplayer);
    EXPECT_EQ(money(kMoneyTickets), 0);
    levels().onLevelFinished(0, 1, GameMode::multiplayer);
    // A win pays the 4 tickets of the selected bet in place of the level's 3, and neither stars
    // nor gold come with it.
    EXPECT_EQ(money(kMoneyTickets), 4);
    EXPECT_EQ(money(kMoneyStars), 0);
    EXPECT_EQ(money(kMoneyGold), 0);
}

TEST_F(LevelParamsTest, SurvivalPaysGoldPerWaveAndReportsTheScore)
{
    std::string body;
    // 26 levels are needed for index 25 to exist. Each star1 equals its level's number, so a
    // reward read from a neighbouring level would show as a different sum.
    for (int i = 1; i <= 26; ++i)
        body += "<level_" + std::to_string(i) + " star1=\"" + std::to_string(i) + "\"/>";
    writeLevels(body);

    levels().onLevelFinishedSurvival(25, 4, 12000, GameMode::survival);
    // One wave is worth star1 gold, and index 25 is level_26: 26 x 4 = 104.
    EXPECT_EQ(money(kMoneyGold), 26 * 4);
    // The score of 12000 exceeds all three achievement limits. The parentheses around the vector
    // keep the preprocessor from splitting the macro's arguments at the commas inside the braces.
    EXPECT_EQ(platform().calls(), (std::vector<std::string>{"submitScore leaderboard_survival_25 12000",
                                                            "unlockAchievement achievement_survival_2500",
                                                            "unlockAchievement achievement_survival_5000",
                                                            "unlockAchievement achievement_survival_10000"}));
    // Cleared so that the empty list below speaks for the second battle alone.
    platform().clearCalls();
    levels().onLevelFinishedSurvival(3, 2, 2500, GameMode::survival);
    EXPECT_EQ(money(kMoneyGold), 26 * 4 + 4 * 2);
    EXPECT_TRUE(platform().calls().empty()) << "no leaderboard for level 3, and 2500 does not exceed 2500";
    restart();
    EXPECT_EQ(money(kMoneyGold), 26 * 4 + 4 * 2) << "saved";
}

TEST_F(LevelParamsTest, TheStartGoldIsGrantedOncePerRecord)
{
    write("ini/realgold.xml", R"(<realgold><default value="300"/></realgold>)");
    writeLevels("");

    // Merely creating the catalogue grants the gold; no query is needed.
    levels();
    EXPECT_EQ(money(kMoneyGold), 300);
    // Saved here so that the balance and the mark of the grant both reach the next run.
    UserData::shared().save();
    restart();
    levels();
    // A second grant would make this 600. The mark in the record, checked below, goes with the
    // grant.
    EXPECT_EQ(money(kMoneyGold), 300);
    EXPECT_EQ(UserData::shared().get("award_was_obtained_for_real_default", 0), 1);
}

TEST_F(LevelParamsTest, MissingFilesLeaveTheCatalogueEmpty)
{
    // Neither file is written in this test, and the capture is in place before the first use so
    // that both load errors are seen.
    LogCapture log;

    EXPECT_EQ(levels().getLevelCount(), 0);
    EXPECT_EQ(levels().getStartGold(), 0);
    EXPECT_EQ(levels().getMultiplayerCount(), 0);
    EXPECT_TRUE(log.contains("cannot load xmlfile by path [ini/levels.xml]"));
    EXPECT_TRUE(log.contains("cannot load xmlfile by path [ini/realgold.xml]"));
}

TEST_F(LevelParamsTest, ALevelWithoutItsMapKeepsItsPrices)
{
    writeLevels(R"(<level_1 gold="40" fuel="0" star2="15"/>)");
    LogCapture log;

    // Prices and awards come from levels.xml and survive without a map. Only what the map would
    // supply, such as the waves, reads as zero.
    EXPECT_EQ(pay(0, GameMode::normal), std::make_pair(int(kMoneyGold), 40));
    EXPECT_EQ(levels().getAwardGold(0, 2, GameMode::normal), 15);
    EXPECT_EQ(levels().getWaveCount(0, GameMode::normal), 0);
    EXPECT_TRUE(log.contains("cannot load xmlfile by path [ini/maps/map0.xml]"));
}

TEST_F(LevelParamsTest, MalformedNumbersAreLoggedWithTheirDefaults)
{
    writeLevels(R"(<level_1 star2="many" fuel="?"/>)");
    write("ini/maps/map0.xml", R"(<map><normal healths="ten"/></map>)");
    LogCapture log;

    // A value that cannot be read gets the default an absent attribute would get: 1 for star2 and
    // for fuel, 0 for healths. The log lines name the file, the element and the attribute.
    EXPECT_EQ(levels().getAwardGold(0, 2, GameMode::normal), 1);
    EXPECT_EQ(pay(0, GameMode::normal), std::make_pair(int(kMoneyFuel), 1));
    EXPECT_EQ(levels().getLives(0, GameMode::normal), 0);
    EXPECT_TRUE(log.contains("ini/levels.xml: level_1: star2 [many] is not a number; using 1"));
    EXPECT_TRUE(log.contains("ini/levels.xml: level_1: fuel [?] is not a number; using 1"));
    EXPECT_TRUE(log.contains("ini/maps/map0.xml: normal: healths [ten] is not a number; using 0"));
}

}  // namespace
}  // namespace td::test
