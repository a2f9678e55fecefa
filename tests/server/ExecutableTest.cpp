// The duel_server program itself: its command line, start-up on an ephemeral loopback port, a signal
// stop, and the players file kept across a restart.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "tests/server/DuelClient.h"
#include "tests/server/ServerProgram.h"

using duel::test::httpTo;
using duel::test::portOf;
using duel::test::Program;

TEST(DuelServerProgram, HelpAndBadOptions)
{
    Program help({"--help"});
    EXPECT_NE(help.line().find("Usage: duel_server"), std::string::npos);
    EXPECT_EQ(help.wait(), 0);
    // The exit status tells the failures apart: 2 for an option that cannot be read, 1 for a
    // database that cannot be opened.
    EXPECT_EQ(Program({"--port", "http"}).wait(), 2);
    EXPECT_EQ(Program({"--db", "/nonexistent/dir/x.sqlite", "--port", "0"}).wait(), 1);
}

TEST(DuelServerProgram, ServesOnLoopbackStopsOnSignalAndKeepsItsPlayers)
{
    std::string db = ::testing::TempDir() + "/duel_program_test.sqlite";
    // SQLite in write-ahead mode keeps its -wal and -shm files beside the database. They go with
    // it, so that the run starts without any players.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(db + suffix);
    int64_t id = 0;
    {
        // Port 0 lets the system choose a free port; portOf takes the number from the first line
        // the program prints.
        Program server({"--port", "0", "--db", db, "--hold-ms", "0"});
        int port = portOf(server.line());
        ASSERT_GT(port, 0);
        duel::test::DuelClient ann(httpTo(port), "g-ann", "Ann");
        ASSERT_TRUE(ann.login());
        id = ann.id;
        EXPECT_EQ(duel::test::resultOf(ann.statistic(20, 0)), "ok");
        EXPECT_EQ(server.stop(SIGTERM), 0);
    }
    Program server({"--port", "0", "--db", db});
    int port = portOf(server.line());
    ASSERT_GT(port, 0);
    // The key is written out and equals the one derived for g-ann in the first run, so the server
    // sees the same device. The empty nickname must not wipe out the stored one, as the check for
    // Ann shows.
    duel::test::DuelClient again(httpTo(port), "g-ann", "", "device-of-g-ann-0123456789");
    ASSERT_TRUE(again.login());
    EXPECT_EQ(again.id, id);
    EXPECT_EQ(duel::test::textOf(again.statistic(0, 0, id), "nickname"), "Ann");
    EXPECT_EQ(server.stop(SIGINT), 0);
}
