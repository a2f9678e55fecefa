// The record's values, keys and the level, tower and bonus item helpers.
#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/event/InputInjector.h"
#include "support/UserData.h"
#include "tests/player_record/RecordTest.h"

namespace td::test
{
namespace
{

class UserDataTest : public RecordTest
{
protected:
    UserData& record() { return UserData::shared(); }
    // Saves, restarts and returns the record read back from the file.
    UserData& reloaded()
    {
        // EXPECT is used because ASSERT cannot return from a function with a result. The restart
        // discards the record object, so a reference taken from record() earlier must not be used
        // afterwards; only the returned one is current.
        EXPECT_TRUE(record().save());
        restart();
        return record();
    }
};

// The type of the default picks the overload of get, hence the explicit uint64_t(5). An empty
// string counts as no value for each type read here, and isExist agrees.
TEST_F(UserDataTest, MissingAndEmptyValuesReadAsTheDefault)
{
    record().write("empty", std::string());
    EXPECT_TRUE(record().get("absent", true));
    EXPECT_EQ(record().get("absent", 7), 7);
    EXPECT_FLOAT_EQ(record().get("empty", 0.3f), 0.3f);
    EXPECT_EQ(record().get("empty", "fallback"), "fallback");
    EXPECT_EQ(record().get("empty", uint64_t(5)), 5u);
    EXPECT_FALSE(record().isExist("empty"));
}

TEST_F(UserDataTest, TypedValuesSurviveASaveAndARestart)
{
    // Too large for a signed 32-bit number. UINT64_MAX below also catches a detour through a
    // signed or floating type.
    const uint64_t after2038 = 4102444800ull;  // 2100-01-01
    record().write("flag", false);
    record().write("count", -42);
    record().write("volume", 0.35f);
    record().write("GameOpenLastTime", after2038);
    record().write("largest", UINT64_MAX);
    record().write("name", "squad one");
    UserData& back = reloaded();
    // The defaults differ from the stored values throughout, so a lost value cannot pass for one
    // that was read back.
    EXPECT_FALSE(back.get("flag", true));
    EXPECT_EQ(back.get("count", 0), -42);
    EXPECT_FLOAT_EQ(back.get("volume", 1.f), 0.35f);
    EXPECT_EQ(back.get("GameOpenLastTime", uint64_t(0)), after2038);
    EXPECT_EQ(back.get("largest", uint64_t(0)), UINT64_MAX);
    EXPECT_EQ(back.get("name", ""), "squad one");
}

// requestSave only marks the record; the file is written once when the frame ends, however many
// requests came in. Counts are compared with the starting value, so earlier saves do not matter.
TEST_F(UserDataTest, RequestedSavesOfOneFrameAreWrittenOnceAtItsEnd)
{
    const size_t saves = record().getSaveCount();
    for (int item = 1; item <= 3; ++item)
    {
        record().bonusitem_add(item, 2);
        record().requestSave();
    }
    EXPECT_TRUE(record().isSavePending());
    EXPECT_FALSE(fileExists("xmlfile_pugi.xml"));
    step();
    EXPECT_EQ(record().getSaveCount(), saves + 1);
    EXPECT_FALSE(record().isSavePending());
    step(3);
    EXPECT_EQ(record().getSaveCount(), saves + 1) << "nothing new to save";
    // Reading through a new record shows that the one save held the changes of all three requests,
    // not just the first.
    restart();
    EXPECT_EQ(record().bonusitem_count(3), 2);
}

TEST_F(UserDataTest, ARequestedSaveWaitsUntilNoFingerIsDown)
{
    engine::InputInjector& input = engine::InputInjector::current();
    const size_t saves = record().getSaveCount();
    input.touchBegan(0, engine::Vec2(10, 10));
    // Eleven frames of a drag, each with a new value and a request, as a volume slider would make.
    // Saving is held back while the finger is down, so the file is written once, with the last
    // value of 1.
    for (int percent = 0; percent <= 100; percent += 10)
    {
        record().write("sound_volume", percent / 100.f);
        record().requestSave();
        input.touchMoved(0, engine::Vec2(10.f + percent, 10));
        step();
    }
    EXPECT_EQ(record().getSaveCount(), saves);
    input.touchEnded(0, engine::Vec2(110, 10));
    step();
    EXPECT_EQ(record().getSaveCount(), saves + 1);
    restart();
    EXPECT_FLOAT_EQ(record().get("sound_volume", 0.f), 1.f);
}

TEST_F(UserDataTest, ARequestedSaveIsNeverLost)
{
    record().write("bought", 1);
    record().requestSave();
    // Going to the background writes it at once.
    EXPECT_TRUE(record().flushSave());
    EXPECT_FALSE(record().isSavePending());
    EXPECT_TRUE(fileExists("xmlfile_pugi.xml"));
    record().write("bought", 2);
    record().requestSave();
    // So does the end of the program, without any further frame.
    restart();
    EXPECT_EQ(record().get("bought", 0), 2);
}

TEST_F(UserDataTest, FileLayoutIsOneElementPerKeyUnderRoot)
{
    record().write("level_passed", 3);
    record().write("usetutorial", true);
    ASSERT_TRUE(record().save());
    // Parsed with pugixml directly, so that a mistake made alike in writing and reading would
    // still show. Booleans are stored as "yes", and elements stand on their own line with one tab.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(recordPath().c_str()));
    EXPECT_STREQ(doc.document_element().name(), "root");
    EXPECT_STREQ(doc.child("root").child("level_passed").attribute("value").value(), "3");
    EXPECT_STREQ(doc.child("root").child("usetutorial").attribute("value").value(), "yes");
    EXPECT_NE(readFile("xmlfile_pugi.xml").find("\n\t<level_passed"), std::string::npos);
}

TEST_F(UserDataTest, KeysThatAreNoElementNamesStillReadBack)
{
    const std::vector<std::string> keys = {"tower_upgrade_levelmachine gun",
                                           "showunitinfo_<tank>",
                                           "9lives",
                                           "",
                                           " ",
                                           "_x20",
                                           "_x",
                                           "héros",
                                           "a:b",
                                           "quote\"key",
                                           "tab\tkey",
                                           "hero_expHero-1.2",
                                           "achievement/100"};
    // Each key gets its own number, starting at 1. Two keys that ended up in the same element
    // would show as a wrong value, and a lost key would read as the default 0.
    for (size_t i = 0; i < keys.size(); ++i)
        record().write(keys[i], static_cast<int>(i + 1));
    UserData& back = reloaded();
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(back.get(keys[i], 0), static_cast<int>(i + 1)) << "key [" << keys[i] << "]";
    pugi::xml_document doc;
    // The file has to stay well-formed XML even though keys with blanks, angle brackets or a
    // leading digit cannot be element names as they are.
    EXPECT_TRUE(doc.load_file(recordPath().c_str()));
    EXPECT_TRUE(doc.child("root").child("hero_expHero-1.2")) << "plain keys keep their own name";
}

TEST_F(UserDataTest, ValuesWithMarkupAndControlCharactersReadBack)
{
    // A parser may turn a raw line break or tab in an attribute into a blank, and XML 1.0 does not
    // allow characters such as \x01 at all, so these values come back only if they are encoded on
    // writing.
    const std::vector<std::string> values = {"a\nb",   "tab\there", "<&>\"'",   "  blanks  ",
                                             "日本語", "\x01\x1f",  "##macro##"};
    for (size_t i = 0; i < values.size(); ++i)
        record().write("value" + std::to_string(i), values[i]);
    UserData& back = reloaded();
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(back.get("value" + std::to_string(i), ""), values[i]);
}

TEST_F(UserDataTest, ClearEmptiesTheFileToo)
{
    record().write("level_passed", 5);
    record().save();
    // No save follows: clear has to change the file itself, or the restart would bring back level
    // 5.
    record().clear();
    restart();
    // The file is read at the next record() call, so the capture is in place in time to see a
    // complaint about it.
    LogCapture log;
    EXPECT_EQ(record().get("level_passed", 0), 0);
    EXPECT_TRUE(log.lines().empty()) << "an empty record is not an unreadable one";
}

TEST_F(UserDataTest, FilePathIsInTheWritableDirectory)
{
    EXPECT_EQ(record().getFilePath(), recordPath());
}

TEST_F(UserDataTest, LevelCompleteMovesTheFrontByOneAtMost)
{
    struct Case
    {
        int passed;
        int level;
        int expected;
    };
    // Levels count from 0, so with 3 passed the front is level 3. Completing it or a later one
    // gives 4, never 8 for level 7; replaying level 2 changes nothing.
    for (const Case& c : {Case{3, 7, 4}, Case{3, 3, 4}, Case{3, 2, 3}, Case{0, 0, 1}, Case{0, 5, 1}})
    {
        record().level_setCountPassed(c.passed);
        record().level_complite(c.level);
        EXPECT_EQ(record().level_getCountPassed(), c.expected) << c.passed << " passed, level " << c.level;
    }
    record().level_setCountPassed(1);
    EXPECT_EQ(record().level_incrementPassed(), 2);
    EXPECT_EQ(record().get("level_passed", 0), 2);
}

TEST_F(UserDataTest, StoredStarsAreNeverLowered)
{
    struct Case
    {
        int stored;
        int offered;
        int expected;
    };
    for (const Case& c : {Case{3, 1, 3}, Case{1, 3, 3}, Case{2, 2, 2}, Case{0, 0, 0}, Case{0, 2, 2}})
    {
        // Written directly, because the setter keeps the higher number and could not bring the
        // stars down for the next row. The index stands in the middle of the key.
        record().write("level_2scores_", c.stored);
        record().level_setScoresByIndex(2, c.offered);
        EXPECT_EQ(record().level_getScoresByIndex(2), c.expected) << c.stored << " stored, " << c.offered;
    }
    record().level_setScoresByIndex(0, 1);
    EXPECT_EQ(record().get("level_0scores_", 0), 1);
}

TEST_F(UserDataTest, BonusItemCountsNeverGoBelowZero)
{
    struct Case
    {
        int count;
        int delta;
        int expected;
    };
    // The result is held between 0 and the largest int: 3 - 5 gives 0, and 2147483000 + 1000 gives
    // 2147483647. The returned count must equal the stored one.
    for (const Case& c : {Case{3, -5, 0}, Case{3, 2, 5}, Case{0, -1, 0}, Case{2147483000, 1000, 2147483647}})
    {
        record().write("bonusitem2", c.count);
        EXPECT_EQ(record().bonusitem_add(2, c.delta), c.expected);
        EXPECT_EQ(record().bonusitem_count(2), c.expected);
    }
    record().write("bonusitem1", 2);
    EXPECT_EQ(record().bonusitem_sub(1, 1), 1);
}

TEST_F(UserDataTest, TowerLevelIsStoredAndAnnounced)
{
    std::vector<std::string> announced;
    // Observers get the tower's name and not its level. The single entry at the end shows that
    // reading a level announces nothing.
    record().observerTowerLevel().add(1, [&](const std::string& tower) { announced.push_back(tower); });
    EXPECT_EQ(record().tower_upgradeLevel("cannon"), 0);
    record().tower_upgradeLevel("cannon", 3);
    EXPECT_EQ(record().tower_upgradeLevel("cannon"), 3);
    EXPECT_EQ(record().get("tower_upgrade_levelcannon", 0), 3);
    EXPECT_EQ(announced, std::vector<std::string>{"cannon"});
}

TEST_F(UserDataTest, NegativeTowerLevelStopsTheProgram)
{
    // The statement runs in a child process, so this test carries on; the text is matched against
    // what the child prints to its error output.
    EXPECT_DEATH(record().tower_upgradeLevel("cannon", -1), "level >= 0");
}

// "default" holds the item's number and initcount the amount, which is added to what the player
// has: 1 + 4 = 5 for item 1. An explicit 0 grants nothing, and an element without a number is
// logged and skipped.
TEST_F(UserDataTest, InitialBonusItemsAreGrantedOnce)
{
    writeResource("ini/bonusitems.xml", R"(<items>
        <bomb default="1" initcount="4"/>
        <freeze default="2"/>
        <medkit default="3" initcount="0"/>
        <broken/>
    </items>)");
    record().write("bonusitem1", 1);
    LogCapture log;
    record().checkDefaultBonusesItems();
    EXPECT_EQ(record().bonusitem_count(1), 5);
    EXPECT_EQ(record().bonusitem_count(2), 2) << "without initcount an item gets its own number";
    EXPECT_EQ(record().bonusitem_count(3), 0);
    EXPECT_TRUE(log.contains("bonus item [broken]"));
    // The flag works in reverse to its name: it reads true until the items are granted, and a
    // stored false makes the second call below add nothing.
    EXPECT_FALSE(record().get("bonusitemdefaultgetted", true));
    record().checkDefaultBonusesItems();
    EXPECT_EQ(record().bonusitem_count(1), 5);
}

TEST_F(UserDataTest, InitialBonusItemsWaitForTheirCatalogue)
{
    LogCapture log;
    record().checkDefaultBonusesItems();
    EXPECT_TRUE(log.contains("ini/bonusitems.xml"));
    // The flag must stay unset when the catalogue is missing, so that a later call can still grant
    // the items.
    EXPECT_TRUE(record().get("bonusitemdefaultgetted", true));
}

}  // namespace
}  // namespace td::test
