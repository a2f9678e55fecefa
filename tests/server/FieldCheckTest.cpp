/*
 * Holds tables of accepted and refused texts against the static checks of FieldCheck. number
 * returns the value or nothing, the others answer yes or no, and no state is kept between calls.
 * Many refused entries differ from an accepted one in a single point, so that a loosened rule
 * shows up as one failing entry, printed with its text.
 */
#include <gtest/gtest.h>

#include "server/FieldCheck.h"

using duel::FieldCheck;

TEST(DuelFieldCheck, NumbersAreReadStrictlyWithinTheirRange)
{
    struct Case
    {
        const char* text;
        std::optional<int64_t> expected;
    };
    // The range is -5 to 100 with both ends included, so 101 and -6 are the nearest refused
    // values. A number has just one accepted spelling: no plus sign, spaces, leading zeros or -0.
    // The twenty nines do not fit in 64 bits and must be refused, not wrapped around.
    const Case cases[] = {
        {"0", 0},
        {"50", 50},
        {"-5", -5},
        {"100", 100},
        {"101", std::nullopt},
        {"-6", std::nullopt},
        {"", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"05", std::nullopt},
        {"-0", std::nullopt},
        {"5.0", std::nullopt},
        {"1e2", std::nullopt},
        {"0x10", std::nullopt},
        {"-", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"5abc", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldCheck::number(c.text, -5, 100), c.expected) << '"' << c.text << '"';
}

TEST(DuelFieldCheck, NamesKeepToTheirAllowLists)
{
    EXPECT_TRUE(FieldCheck::isUnitName("tower_gun-2"));
    EXPECT_TRUE(FieldCheck::isUnitName("hero1"));
    for (const char* bad : {"", "../units/x", "a/b", "a.b", "a b", "<b>", "##x##", "\xc3\xa9"})
        EXPECT_FALSE(FieldCheck::isUnitName(bad)) << bad;
    // The letters themselves are allowed, so 49 of them fail on length alone.
    EXPECT_FALSE(FieldCheck::isUnitName(std::string(49, 'a')));

    EXPECT_TRUE(FieldCheck::isFileName("rookie_2"));
    // File names are stricter than unit names: capitals and hyphens are refused here, and so is a
    // dot.
    for (const char* bad : {"", "..", "Rookie", "rookie.json", "a/b", "a-b"})
        EXPECT_FALSE(FieldCheck::isFileName(bad)) << bad;

    EXPECT_TRUE(FieldCheck::isClientId("g:12345.ab_c-d"));
    EXPECT_FALSE(FieldCheck::isClientId("a b"));
    EXPECT_FALSE(FieldCheck::isClientId(std::string(129, '1')));

    EXPECT_TRUE(FieldCheck::isToken(std::string(64, 'a')));
    // A token has exactly 64 characters and no capitals; these two miss by case and by one
    // character.
    EXPECT_FALSE(FieldCheck::isToken(std::string(64, 'A')));
    EXPECT_FALSE(FieldCheck::isToken(std::string(63, 'a')));

    EXPECT_TRUE(FieldCheck::isDeviceKey("0123456789abcdef"));
    EXPECT_FALSE(FieldCheck::isDeviceKey("short"));
}

TEST(DuelFieldCheck, PointsAreTheGamesPointText)
{
    for (const char* good : {"12.00x-3.50", "0x0", "-1x2", "1024.5x768"})
        EXPECT_TRUE(FieldCheck::isPoint(good)) << good;
    // Entries such as 1e5x2 and nanx1 would pass a general number parser, so the form of the text
    // has to be checked. A dot needs digits after it, and seven digits before the x are too many.
    for (const char* bad :
         {"", "12", "12x", "x5", "1..2x3", "top:0x-10", "1e5x2", "nanx1", "1x2x3", "1.x2", "1234567x1"})
        EXPECT_FALSE(FieldCheck::isPoint(bad)) << bad;
}

TEST(DuelFieldCheck, SkillListsAreNumbersJoinedByCommas)
{
    EXPECT_TRUE(FieldCheck::isSkillList("1,0,3"));
    EXPECT_TRUE(FieldCheck::isSkillList("2"));
    // An empty item is refused wherever it stands: first, last or in the middle.
    for (const char* bad : {"", ",1", "1,", "1,,2", "1;2", "a"})
        EXPECT_FALSE(FieldCheck::isSkillList(bad)) << bad;
}
