#pragma once
// duel_server started as a child process for a test, its standard output read line by line; killed when
// this object goes. And a transport that speaks HTTP to such a server.
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/server/DuelClient.h"

namespace duel::test
{
class Program
{
public:
    explicit Program(std::vector<std::string> args);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    std::string line();
    // Signals the program and returns its exit status (128 + the signal when it was killed by it).
    int stop(int signal);
    int wait();

private:
    pid_t _pid = -1;
    FILE* _out = nullptr;
};

// The port in the program's "listening on http://127.0.0.1:PORT/" line, or -1.
int portOf(const std::string& line);
// Requests by HTTP to 127.0.0.1:port; a failed exchange gives the empty text.
Transport httpTo(int port);
}  // namespace duel::test
