#pragma once
// A server started as a child process for the benchmark; its first line of output names its port. Killed
// when this object goes.
#include <sys/types.h>

#include <string>
#include <vector>

namespace bench
{
class ServerProcess
{
public:
    ServerProcess(const std::string& program, const std::vector<std::string>& args);
    ~ServerProcess();

    int port() const { return _port; }
    pid_t pid() const { return _pid; }
    // Resident memory of the process in KiB.
    long residentKb() const;

private:
    pid_t _pid = -1;
    int _port = -1;
};
}  // namespace bench
