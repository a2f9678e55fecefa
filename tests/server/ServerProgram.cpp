/*
 * Starts the server binary with fork and exec, its standard output joined to a pipe that line()
 * reads. stop() and wait() reap the child and turn its end into one number. portOf() takes the
 * port from a printed line, and httpTo() makes a transport that posts to it.
 */
#include "tests/server/ServerProgram.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace duel::test
{
Program::Program(std::vector<std::string> args)
{
    args.insert(args.begin(), DUEL_SERVER_BINARY);
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here until execv.
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    // A child of our own (not posix_spawn), so that it dies with this process however that ends.
    pid_t parent = getpid();
    _pid = fork();
    if (_pid == 0)
    {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The death signal covers a parent that dies after prctl; this check catches one that died
        // before it.
        if (getppid() != parent)
            _exit(127);
        dup2(out[1], 1);
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 2);
        close(out[0]);
        execv(DUEL_SERVER_BINARY, argv.data());
        _exit(127);
    }
    EXPECT_GT(_pid, 0);
    // With the parent's write end left open, line() would never see the end of the output.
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
    // Blocks until a line arrives and keeps its newline; at the end of output it gives the empty
    // text.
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
    // Keeps the destructor from signalling a pid that is already reaped and may be reused.
    _pid = -1;
    // A child killed by SIGKILL (9) gives 137.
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
        // An answer with a status other than 200 also becomes the empty text.
        return result && result->status == 200 ? result->body : std::string();
    };
}
}  // namespace duel::test
