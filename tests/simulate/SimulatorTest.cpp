// td_simulate as a level designer runs it: the same seed gives the same line, a recorded run replays to
// the same end, and wrong input ends with a message and a non-zero exit status, never a crash.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "game/replay/BattleRecord.h"

namespace td::test
{
namespace
{

// What one run of the program left behind: its exit status and what it printed.
struct Outcome
{
    // -1 when the program did not exit by itself (a signal).
    int status = -1;
    // Standard output and standard error together, in one text.
    std::string output;
};

// Gives each test a temporary folder of its own and runs the simulator as a separate program, so
// exit status and messages are checked as a user would see them.
class SimulatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X in place with characters that make the name unique, so it
        // needs a writable string and not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "td_simulate_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
    }
    void TearDown() override
    {
        // With an error code remove_all reports a failure there and does not throw, so a problem
        // with cleaning up does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    // Runs the tool through the shell, so the arguments must already be written as shell words. If
    // the shell cannot be started, the result keeps its status of -1.
    static Outcome simulate(const std::string& arguments)
    {
        const std::string command = std::string(TD_SIMULATE_TOOL) + " " + arguments + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return {};
        Outcome outcome;
        std::array<char, 4096> buffer;
        // Reads until the program closes its output. Closing the pipe earlier could stop a program
        // that still has something to print.
        while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
            outcome.output.append(buffer.data(), n);
        const int status = pclose(pipe);
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return outcome;
    }
    // The output without what depends on the machine's speed.
    static std::string stable(const std::string& output)
    {
        // Two runs with the same seed still differ in time, so " wall=12ms" is cut out of a line
        // and the "speed: " line is dropped whole.
        static const std::regex wall(" wall=[0-9]+ms");
        static const std::regex speed("speed: .*\n");
        return std::regex_replace(std::regex_replace(output, wall, ""), speed, "");
    }
    std::string path(const std::string& name) const { return _folder + "/" + name; }
    std::string write(const std::string& name, const std::string& text) const
    {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is handed out.
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }
    static std::string read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // A record of a run of the first level with seed 4.
    std::string recordRun()
    {
        // The checks are EXPECTs because a function that returns a value cannot use ASSERT. The
        // printed line is kept as well, for comparing it with a replay.
        const Outcome recorded = simulate("--level 1 --seed 4 --record " + path("run.txt"));
        EXPECT_EQ(recorded.status, 0) << recorded.output;
        _recordedLine = recorded.output;
        return read(path("run.txt"));
    }

    std::string _folder;
    // Empty until recordRun() has been called.
    std::string _recordedLine;
};

TEST_F(SimulatorTest, TheSameSeedsGiveTheSameLines)
{
    // Three seeds from 10 on are 10, 11 and 12, hence the search for seed 12 below. With two jobs
    // the runs may finish in either order, yet the output must come out the same.
    const Outcome first = simulate("--level 1 --seed 10 --seeds 3 --jobs 2");
    const Outcome second = simulate("--level 1 --seed 10 --seeds 3 --jobs 2");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(stable(first.output), stable(second.output));
    EXPECT_NE(first.output.find("seed=12 result="), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("runs: 3, won: "), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("speed: "), std::string::npos) << first.output;
}

TEST_F(SimulatorTest, ARecordedRunReplaysToTheSameEnd)
{
    const std::string text = recordRun();
    BattleRecord record;
    std::string error;
    ASSERT_TRUE(BattleRecord::parse(text, record, error)) << error;
    // The command line counts levels from 1, the record from 0.
    EXPECT_EQ(record.level, 0);
    EXPECT_EQ(record.seed, 4);
    EXPECT_GT(record.actions.size(), 3u);
    // The 16 characters after "hash " in the record must also stand in the line the recording run
    // printed.
    EXPECT_NE(_recordedLine.find(" hash=" + text.substr(text.find("hash ") + 5, 16)), std::string::npos);

    const Outcome replayed = simulate("--replay " + path("run.txt"));
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_EQ(stable(replayed.output), stable(_recordedLine));
}

TEST_F(SimulatorTest, JsonGivesOneObjectPerRun)
{
    const Outcome outcome = simulate("--level 1 --seed 2 --json");
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    // rfind with position 0 can match only at the start, so nothing may be printed before the
    // object.
    EXPECT_EQ(outcome.output.rfind("{\"seed\":2,\"result\":\"", 0), 0u) << outcome.output;
}

// Replaces the first match of `pattern` in the text.
std::string edit(const std::string& text, const std::string& pattern, const std::string& replacement)
{
    // Just the first match is replaced, so the lines after it stay as they were recorded.
    return std::regex_replace(text, std::regex(pattern), replacement, std::regex_constants::format_first_only);
}

TEST_F(SimulatorTest, WrongInputEndsWithAMessage)
{
    // One valid record serves as the base; most of the broken files below differ from it in a
    // single place.
    const std::string text = recordRun();
    struct Case
    {
        std::string arguments;
        std::string message;
        int status;
    };
    // Status 2 stands for input that is refused, status 1 for a record that replays but ends with
    // another hash than it states. Each message is a part of the expected output, not the whole.
    // Level 98 in a file is reported as level 99, since the file counts from 0.
    const Case cases[] = {
        {"--level 99", "level 99 does not exist for mode normal", 2},
        {"--mode easy", "no mode is called \"easy\"", 2},
        {"--level 1 --mode multiplayer", "no mode is called \"multiplayer\"", 2},
        {"--seeds 0", "is not a valid value for --seeds", 2},
        {"--speed 3", "unknown option \"--speed\"", 2},
        {"--replay " + path("missing.txt"), "missing.txt: cannot be read", 2},
        {"--replay " + write("cut.txt", text.substr(0, text.size() / 2)), "cut.txt: line ", 2},
        {"--replay " + write("noend.txt", edit(text, "end\n$", "")), "the record is cut short", 2},
        {"--level 2 --replay " + path("run.txt"), "the record is of level 1, not of level 2", 2},
        {"--replay " + write("far.txt", edit(text, "\nlevel 0\n", "\nlevel 98\n")), "level 99 does not exist", 2},
        {"--replay " + write("junk.txt", "<map/>\n"), "junk.txt: line 1: \"battle-record VALUE\" expected", 2},
        {"--replay " + write("v9.txt", edit(text, "battle-record 1", "battle-record 9")), "version 9 is not 1", 2},
        {"--replay " + write("kind.txt", edit(text, " money ", " teleport ")), "line 6: an action", 2},
        {"--replay " + write("hash.txt", edit(text, "\nhash [0-9a-f]+", "\nhash 0000000000000000")),
         "the record says", 1},
        {"--replay " + write("late.txt", edit(text, "\n0 build ", "\n0 build 1 1 ")), "line 7: an action", 2},
    };
    // The arguments are printed with each failure, because all cases share these two checks.
    for (const Case& test : cases)
    {
        const Outcome outcome = simulate(test.arguments);
        EXPECT_EQ(outcome.status, test.status) << test.arguments << "\n" << outcome.output;
        EXPECT_NE(outcome.output.find(test.message), std::string::npos) << test.arguments << "\n" << outcome.output;
    }
}

}  // namespace
}  // namespace td::test
