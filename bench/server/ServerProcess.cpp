#include "bench/server/ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

extern char** environ;

namespace bench
{
ServerProcess::ServerProcess(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<std::string> all = args;
    all.insert(all.begin(), program);
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (posix_spawn(&_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        _pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    char line[512];
    if (_pid > 0 && lines && std::fgets(line, sizeof(line), lines))
    {
        std::string text = line;
        size_t at = text.find("127.0.0.1:");
        if (at != std::string::npos)
            _port = std::atoi(text.c_str() + at + 10);
    }
    if (lines)
        fclose(lines);
}

ServerProcess::~ServerProcess()
{
    if (_pid <= 0)
        return;
    kill(_pid, SIGKILL);
    waitpid(_pid, nullptr, 0);
}

long ServerProcess::residentKb() const
{
    std::ifstream status("/proc/" + std::to_string(_pid) + "/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return 0;
}
}  // namespace bench
