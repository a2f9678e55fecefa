/*
 * Runs raw nicknames through Nickname::clean and compares the result with the text to be shown,
 * then cleans that result again.
 */
#include <gtest/gtest.h>

#include "server/Nickname.h"

using duel::Nickname;

TEST(DuelNickname, MarkupMacroMarkersAndInvisibleCharactersAreCleanedOut)
{
    struct Case
    {
        std::string raw;
        std::string shown;
    };
    // Tags go but the text between them stays, and a tab or newline is removed, not turned into a
    // space. The limit is 20 characters: 19 letters, a space and "b" are cut after the space,
    // which is then trimmed, leaving 19. One literal is split before "flip" because its "f" would
    // be read as part of the hex escape.
    const Case cases[] = {
        {"Bob", "Bob"},
        {"<b>Bob</b>", "Bob"},
        {"a<script>alert(1)</script>b", "aalert(1)b"},
        {"I <3 you", "I 3 you"},
        {"##player_name##", "player_name"},
        {"x#y", "xy"},
        {"  two   spaces  ", "two spaces"},
        {"tab\there\nline", "tabhereline"},
        {"quote\"amp&apos'slash\\/", "quoteampaposslash"},
        {"Jos\xc3\xa9 \xe6\x9d\x8e", "Jos\xc3\xa9 \xe6\x9d\x8e"},
        {"bad\xff\xfe utf8\xc3", "bad utf8"},
        {"over\xc0\xafong", "overong"},
        {"zero\xe2\x80\x8b"
         "width\xe2\x80\xae"
         "flip",
         "zerowidthflip"},
        {"<><><>", ""},
        {"12345678901234567890123", "12345678901234567890"},
        {"aaaaaaaaaaaaaaaaaaa b", "aaaaaaaaaaaaaaaaaaa"},
        {"aaaaaaaaaaaaaaaaaa b", "aaaaaaaaaaaaaaaaaa b"},
        {"aaaaaaaaaaaaaaaaaaaa b", "aaaaaaaaaaaaaaaaaaaa"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Nickname::clean(c.raw), c.shown) << c.raw;
        // Removing characters must not leave something a second pass would remove.
        EXPECT_EQ(Nickname::clean(c.shown), c.shown) << "cleaning twice: " << c.raw;
    }
}
