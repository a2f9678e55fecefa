/*
 * Fills a folder with bot scripts, good and bad, and looks at what BotFiles takes in. load reads
 * the folder once, returns the number of scripts kept and logs the files it leaves out; find and
 * next then answer with pointers to the kept texts, or null. A log capture stands in each test
 * before load, so that the messages can be examined afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "server/BotFiles.h"
#include "tests/server/ServerLogCapture.h"

using duel::BotFiles;
namespace fs = std::filesystem;

namespace
{
void write(const fs::path& path, const std::string& text)
{
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the next step. Binary mode keeps the bytes as given, which the comparison with
    // kScript relies on.
    std::ofstream(path, std::ios::binary) << text;
}

const char* kScript =
    R"({"actions":[{"action":"build_tower","tower":"tower_gun","place_index":1,"tower_id":1000001,"time":2}]})";
}  // namespace

TEST(DuelBotFiles, TheShippedScriptsAreAllValid)
{
    duel::test::ServerLogCapture log;
    BotFiles bots;
    EXPECT_EQ(bots.load(TD_SOURCE_ROOT "/server/bots"), 3u);
    EXPECT_EQ(bots.names(), (std::vector<std::string>{"rookie", "rusher", "steady"}));
    EXPECT_TRUE(log.lines().empty());
}

TEST(DuelBotFiles, OnlyWellNamedValidRegularFilesAreServedAndOnlyByName)
{
    duel::test::ServerLogCapture log;
    fs::path folder = fs::path(::testing::TempDir()) / "duel_bots_test";
    // Leftovers of an earlier run must go first: create_symlink throws when the link already
    // exists.
    fs::remove_all(folder);
    fs::create_directories(folder / "sub");
    write(folder / "good.json", kScript);
    write(folder / "Bad-Name.json", kScript);
    write(folder / "notes.txt", kScript);
    // A known action without its tower fields, then an action that does not exist: both are valid
    // JSON and fail on content.
    write(folder / "broken.json", R"({"actions":[{"action":"build_tower","time":1}]})");
    write(folder / "unknown.json", R"({"actions":[{"action":"self_destruct","time":1}]})");
    write(folder / "huge.json", std::string(BotFiles::kMaxFileBytes + 1, ' '));
    write(folder / "sub" / "hidden.json", kScript);
    // The link leads to a valid script with an acceptable name, so being a link is the only ground
    // for leaving it out.
    fs::path outside = fs::path(::testing::TempDir()) / "duel_outside.json";
    write(outside, kScript);
    fs::create_symlink(outside, folder / "linked.json");

    BotFiles bots;
    EXPECT_EQ(bots.load(folder.string()), 1u);
    ASSERT_NE(bots.find("good"), nullptr);
    EXPECT_EQ(*bots.find("good"), kScript);
    // One .json ending may be given or omitted and leads to the same stored text; a second one, as
    // in good.json.json below, is not stripped.
    EXPECT_EQ(bots.find("good.json"), bots.find("good"));
    for (const char* name : {"linked", "huge", "broken", "unknown", "notes", "Bad-Name", "../duel_outside",
                             "sub/hidden", "hidden", "/etc/passwd", "good.json.json", ""})
        EXPECT_EQ(bots.find(name), nullptr) << name;
    // With a single script kept, next has just this one to give.
    EXPECT_EQ(*bots.next(), kScript);
    for (const char* file :
         {"Bad-Name.json", "notes.txt", "broken.json", "unknown.json", "huge.json", "linked.json"})
        EXPECT_TRUE(log.contains(std::string("\"") + file + "\" left out")) << file;
}

TEST(DuelBotFiles, AMissingFolderServesNothing)
{
    duel::test::ServerLogCapture log;
    BotFiles bots;
    EXPECT_EQ(bots.load("/nonexistent/bots"), 0u);
    EXPECT_EQ(bots.next(), nullptr);
    EXPECT_TRUE(log.contains("cannot be read"));
}
