// The duel_server program itself: its command line, start-up on an ephemeral loopback port, a signal
// stop, and the players file kept across a restart.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <httplib.h>
#include "tests/server/DuelClient.h"

extern char** environ;

namespace
{
// duel_server started with the arguments; its standard output is read line by line.
class Program
{
public:
    explicit Program(std::vector<std::string> args)
    {
        args.insert(args.begin(), DUEL_SERVER_BINARY);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        EXPECT_EQ(posix_spawn(&_pid, DUEL_SERVER_BINARY, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        _out = fdopen(out[0], "r");
    }

    ~Program()
    {
        if (_pid > 0)
            stop(SIGKILL);
        if (_out)
            fclose(_out);
    }

    std::string line()
    {
        char buffer[512];
        return _out && std::fgets(buffer, sizeof(buffer), _out) ? buffer : "";
    }

    // Signals the program and returns its exit status.
    int stop(int signal)
    {
        kill(_pid, signal);
        int status = 0;
        waitpid(_pid, &status, 0);
        _pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    int wait()
    {
        int status = 0;
        waitpid(_pid, &status, 0);
        _pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t _pid = -1;
    FILE* _out = nullptr;
};

int portOf(const std::string& line)
{
    size_t at = line.find("127.0.0.1:");
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 10);
}

duel::test::Transport httpTo(int port)
{
    return [port](const std::string& path, const std::string& body, const duel::Credentials& credentials)
    {
        httplib::Client client("127.0.0.1", port);
        httplib::Headers headers;
        if (!credentials.token.empty())
            headers.emplace("X-Duel-Token", credentials.token);
        if (!credentials.deviceKey.empty())
            headers.emplace("X-Duel-Device", credentials.deviceKey);
        httplib::Result result =
            client.Post(path.c_str(), headers, body, "application/x-www-form-urlencoded");
        return result && result->status == 200 ? result->body : std::string();
    };
}
}  // namespace

TEST(DuelServerProgram, HelpAndBadOptions)
{
    Program help({"--help"});
    EXPECT_NE(help.line().find("Usage: duel_server"), std::string::npos);
    EXPECT_EQ(help.wait(), 0);
    EXPECT_EQ(Program({"--port", "http"}).wait(), 2);
    EXPECT_EQ(Program({"--db", "/nonexistent/dir/x.sqlite", "--port", "0"}).wait(), 1);
}

TEST(DuelServerProgram, ServesOnLoopbackStopsOnSignalAndKeepsItsPlayers)
{
    std::string db = ::testing::TempDir() + "/duel_program_test.sqlite";
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(db + suffix);
    int64_t id = 0;
    {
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
    duel::test::DuelClient again(httpTo(port), "g-ann", "", "device-of-g-ann-0123456789");
    ASSERT_TRUE(again.login());
    EXPECT_EQ(again.id, id);
    EXPECT_EQ(duel::test::textOf(again.statistic(0, 0, id), "nickname"), "Ann");
    EXPECT_EQ(server.stop(SIGINT), 0);
}
