#include "tests/server/ServerProgram.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace duel::test
{
Program::Program(std::vector<std::string> args)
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

Program::~Program()
{
    if (_pid > 0)
        stop(SIGKILL);
    if (_out)
        fclose(_out);
}

std::string Program::line()
{
    char buffer[512];
    return _out && std::fgets(buffer, sizeof(buffer), _out) ? buffer : "";
}

int Program::stop(int signal)
{
    kill(_pid, signal);
    return wait();
}

int Program::wait()
{
    int status = 0;
    waitpid(_pid, &status, 0);
    _pid = -1;
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int portOf(const std::string& line)
{
    size_t at = line.find("127.0.0.1:");
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 10);
}

Transport httpTo(int port)
{
    return [port](const std::string& path, const std::string& body, const duel::Credentials& credentials)
    {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(15, 0);
        httplib::Headers headers;
        if (!credentials.token.empty())
            headers.emplace("X-Duel-Token", credentials.token);
        if (!credentials.deviceKey.empty())
            headers.emplace("X-Duel-Device", credentials.deviceKey);
        httplib::Result result = client.Post(path.c_str(), headers, body, "application/x-www-form-urlencoded");
        return result && result->status == 200 ? result->body : std::string();
    };
}
}  // namespace duel::test
