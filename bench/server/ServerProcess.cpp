/*
 * Forks and executes a program with its standard output on a pipe, then reads one line from that
 * pipe to find the port. The constructor blocks until the line or the end of output comes, and the
 * port stays -1 when the line holds no loopback address.
 */
#include "bench/server/ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace bench
{
ServerProcess::ServerProcess(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<std::string> all = args;
    all.insert(all.begin(), program);
    std::vector<char*> argv;
    // The pointers lead into the strings of all, which must stay unchanged until execv has used
    // them.
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0)
        return;
    // A child of our own (not posix_spawn), so that it dies with this process however that ends.
    pid_t parent = getpid();
    _pid = fork();
    if (_pid == 0)
    {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would come; a changed
        // parent id reveals that case.
        if (getppid() != parent)
            _exit(127);
        dup2(out[1], 1);
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 2);
        close(out[0]);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // While the parent kept its own write end open, fgets would see no end of output from a child
    // that exits silently.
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
    // Collects the exit status, without which the killed child would remain as a zombie.
    waitpid(_pid, nullptr, 0);
}

long ServerProcess::residentKb() const
{
    std::ifstream status("/proc/" + std::to_string(_pid) + "/status");
    std::string line;
    while (std::getline(status, line))
    {
        // The number follows the 6 characters of the label; atol skips the blanks before it and
        // stops at the unit.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return 0;
}
}  // namespace bench
