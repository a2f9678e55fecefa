/*
 * Board-state texts go through BoardStateCheck, which gives back either a snapshot with the facts
 * read out or nothing and a problem text naming what was wrong. A test starts from the valid text
 * of boardState and swaps one fragment with replaced, so a refusal can be traced to that one
 * change. The NameList handed to the check decides which unit names pass: left unloaded it goes by
 * the form of a name, loaded from a file it admits just the names listed there.
 */
#include <gtest/gtest.h>

#include "server/BoardStateCheck.h"
#include "tests/server/BoardStates.h"

using duel::BoardStateCheck;
using duel::NameList;

namespace
{
// Swaps the first occurrence alone, so "health":20 hits the player's lives at the front and not a
// unit's health further on. A fragment that is not found fails the test here; otherwise a change
// to the wording in boardState would leave a case testing the unchanged, valid text.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}
}  // namespace

TEST(DuelBoardStateCheck, AGameSnapshotPassesWithItsFactsRead)
{
    NameList names;
    BoardStateCheck check(names);
    std::string problem;
    // The five numbers differ from one another, so two facts read into each other's fields would
    // show up below.
    std::string text = duel::test::boardState(7, 2, 15, 1, 340);
    std::optional<duel::BoardSnapshot> snapshot = check.check(text, problem);
    ASSERT_TRUE(snapshot) << problem;
    EXPECT_EQ(snapshot->sequence, 7);
    EXPECT_EQ(snapshot->session, 2);
    EXPECT_EQ(snapshot->health, 15);
    EXPECT_EQ(snapshot->state, 1);
    EXPECT_EQ(snapshot->score, 340);
    // boardState writes without spaces, so the compact text to be relayed equals the input byte
    // for byte.
    EXPECT_EQ(snapshot->text, text);
    // Spaces and null array elements are the game's too; the relayed text is compact.
    std::optional<duel::BoardSnapshot> spaced =
        check.check(replaced(text, "\"activeskills\":[]", " \"activeskills\" : [ null ] "), problem);
    ASSERT_TRUE(spaced) << problem;
    EXPECT_EQ(spaced->text.find(' '), std::string::npos);
}

TEST(DuelBoardStateCheck, MalformedSnapshotsAreRefusedNamingTheMember)
{
    NameList names;
    BoardStateCheck check(names);
    const std::string good = duel::test::boardState(1, 0, 20);
    struct Case
    {
        std::string text;
        const char* problem;
    };
    // Where a case is about one member, the rest of the text stays well formed, so the refusal
    // comes from that member: the "x":[ after "creeps":"none" takes over the old array and keeps
    // the brackets matched. The "towers":{"a":[ case is the opposite, since the last brace then
    // closes the inner object and the outer one stays open. The case with a zero byte needs the
    // whole length to be read; stopping at the zero would accept the good text before it.
    const Case cases[] = {
        {"", "not JSON"},
        {"[1,2]", "game_data is not an object"},
        {good + "x", "not JSON"},
        {good + std::string(1, '\0') + "x", "not JSON"},
        {replaced(good, "\"id\":1,", ""), "id is missing"},
        {replaced(good, "\"id\":1,", "\"id\":1,\"id\":2,"), "id appears twice"},
        {replaced(good, "\"gears\":120", "\"gears\":120,\"extra\":1"), "extra is not a board-state member"},
        {replaced(good, "\"health\":20", "\"health\":\"20\""), "health is not a whole number"},
        {replaced(good, "\"health\":20", "\"health\":-1"), "health is not a whole number"},
        {replaced(good, "\"health\":20", "\"health\":2.5"), "health is not a whole number"},
        {replaced(good, "\"state\":0", "\"state\":3"), "state is not a whole number"},
        {replaced(good, "\"sessionid\":0", "\"sessionid\":-1"), "sessionid is not a whole number"},
        {replaced(good, "\"name\":\"creep_orc\"", "\"name\":\"../../etc/passwd\""),
         "creeps[0].name is not a known name"},
        {replaced(good, "\"name\":\"tower_gun\"", "\"name\":\"##x##\""),
         "towers[0].name is not a known name"},
        {replaced(good, "\"pos\":\"120.00x340.50\"", "\"pos\":\"top:0x-10\""),
         "towers[0].pos is not a point"},
        {replaced(good, "\"health\":35.5", "\"health\":1e999"), "not JSON"},
        {replaced(good, "\"rate\":1.0", "\"rate\":-1.0"), "creeps[0].rate is not a number"},
        {replaced(good, "\"skills\":\"1,0,2\"", "\"skills\":\"1,,2\""), "heroes[0].skills is not a list"},
        {replaced(good, "\"towers\":[", "\"towers\":{\"a\":["), "not JSON"},
        {replaced(good, "\"bonusitems\":[", "\"bonusitems\":[5,"), "bonusitems[0] is not an object"},
        {replaced(good, "\"creeps\":[", "\"creeps\":\"none\",\"x\":["), "creeps is not an array"},
        {replaced(good, "bonus_freeze", "bonus\xff"), "bonusitems[0].name is not a known name"},
        {replaced(good, "\"activeskills\":[]", "\"activeskills\":" + std::string(20000, '[') + std::string(20000, ']')),
         "nested too deeply"},
    };
    for (const Case& c : cases)
    {
        std::string problem;
        EXPECT_FALSE(check.check(c.text, problem)) << c.text;
        // A substring is enough, so the wording around the named member may change without
        // breaking the cases.
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem << " / " << c.problem;
    }
}

TEST(DuelBoardStateCheck, ArraysAndTextsAreBounded)
{
    NameList names;
    BoardStateCheck check(names);
    std::string creeps;
    // Null elements are accepted in this array, as the first test shows, so the count of 513 is
    // the one thing left to refuse.
    for (int i = 0; i < 513; ++i)
        creeps += std::string(i ? "," : "") + "null";
    std::string text = replaced(duel::test::boardState(1, 0, 20), "\"activeskills\":[]",
                                "\"activeskills\":[" + creeps + "]");
    std::string problem;
    EXPECT_FALSE(check.check(text, problem));
    EXPECT_NE(problem.find("activeskills is not an array of bounded length"), std::string::npos) << problem;
    // One byte over the limit, the smallest text that is too long.
    EXPECT_FALSE(check.check(std::string(BoardStateCheck::kMaxTextBytes + 1, ' '), problem));
    // Deep nesting is refused without recursion.
    EXPECT_FALSE(check.check(std::string(60000, '[') + std::string(60000, ']'), problem));
}

TEST(DuelBoardStateCheck, AGivenNameListAdmitsOnlyItsNames)
{
    NameList names;
    std::string path = ::testing::TempDir() + "/duel_names.txt";
    FILE* file = std::fopen(path.c_str(), "w");
    std::fputs("# units of the duel\ncreep_orc\ntower_gun\nhero1\n", file);
    // Closing writes out the buffered lines; load would otherwise read an empty or partial file.
    std::fclose(file);
    ASSERT_TRUE(names.load(path));
    // Four lines were written, but the one starting with # is a comment and does not count as a
    // name.
    EXPECT_EQ(names.size(), 3u);
    BoardStateCheck check(names);
    std::string problem;
    EXPECT_FALSE(check.check(duel::test::boardState(1, 0, 20), problem));
    EXPECT_NE(problem.find("bonusitems[0].name is not a known name"), std::string::npos) << problem;
    // hero1 is accepted as a bonus item because the list holds plain names, not tied to the kind
    // of unit they belong to.
    EXPECT_TRUE(check.check(replaced(duel::test::boardState(1, 0, 20), "bonus_freeze", "hero1"), problem))
        << problem;
}

TEST(DuelBoardStateCheck, ARelayedStateCheckedAgainIsTheSameText)
{
    NameList names;
    BoardStateCheck check(names);
    std::string problem;
    // The first three numbers carry more digits than a double can hold, so reading and writing
    // them back may change the text once.
    for (const char* number : {"94.716739693336009509", "18.337781808099297", "11.350486448451354", "0.1", "35.5"})
    {
        std::string text = replaced(duel::test::boardState(1, 0, 20), "\"health\":35.5", std::string("\"health\":") + number);
        std::optional<duel::BoardSnapshot> once = check.check(text, problem);
        ASSERT_TRUE(once) << problem;
        std::optional<duel::BoardSnapshot> twice = check.check(once->text, problem);
        ASSERT_TRUE(twice) << problem;
        // The second pass is compared with the first one's output, not with the input: the digits
        // may be rewritten once, but after that the text must stay fixed however often it is
        // checked.
        EXPECT_EQ(twice->text, once->text) << number;
    }
}
