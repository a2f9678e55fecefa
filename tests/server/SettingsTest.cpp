/*
 * Runs the server's command-line parser on lists of options and checks the values that come back.
 * A small helper builds the argument array, so a test names only its options. One test covers the
 * defaults, the other a full set of valid options and then a series of bad ones, each of which
 * must give no settings and a message.
 */
#include <gtest/gtest.h>

#include "server/Settings.h"

using duel::Settings;

namespace
{
std::optional<Settings> parse(std::vector<const char*> args, std::string& error)
{
    // The parser gets its arguments in the form main() has them, so the program name must come
    // first.
    args.insert(args.begin(), "duel_server");
    return Settings::parse(static_cast<int>(args.size()), args.data(), error);
}
}  // namespace

TEST(DuelSettings, DefaultsBindLoopback)
{
    std::string error;
    std::optional<Settings> settings = parse({}, error);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->host, "127.0.0.1");
    EXPECT_EQ(settings->port, 8090);
    EXPECT_FALSE(settings->help);
}

TEST(DuelSettings, OptionsAreReadAndCheckedStrictly)
{
    std::string error;
    std::optional<Settings> settings =
        parse({"--host", "0.0.0.0", "--port", "0", "--db", "/tmp/x.sqlite", "--bots", "/srv/bots",
               "--threads", "8", "--hold-ms", "0", "--help"},
              error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->host, "0.0.0.0");
    // Port 0 is accepted, while 65536 below, one more than 16 bits hold, is refused. Zero is
    // likewise valid for --hold-ms but not for --threads.
    EXPECT_EQ(settings->port, 0);
    EXPECT_EQ(settings->database, "/tmp/x.sqlite");
    EXPECT_EQ(settings->bots, "/srv/bots");
    EXPECT_EQ(settings->threads, 8);
    EXPECT_EQ(settings->limits.holdMs, 0);
    EXPECT_TRUE(settings->help);

    for (std::vector<const char*> bad : {std::vector<const char*>{"--port", "65536"},
                                         {"--port", "80x"},
                                         {"--port"},
                                         {"--threads", "0"},
                                         {"--db", ""},
                                         {"--verbose", "1"}})
    {
        // Cleared for each case, so that a message left by the case before cannot satisfy the
        // check below.
        error.clear();
        EXPECT_FALSE(parse(bad, error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}
