#include "tests/server/LocalServices.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace duel::test
{
namespace
{
const std::string kScript = TD_SOURCE_ROOT "/tests/server/local_services.sh";

std::string run(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    std::array<char, 512> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        out += buffer.data();
    pclose(pipe);
    return out;
}

std::string valueOf(const std::string& out, const std::string& key)
{
    size_t at = out.find(key + "=");
    if (at == std::string::npos)
        return {};
    size_t end = out.find('\n', at);
    return out.substr(at + key.size() + 1, end == std::string::npos ? std::string::npos : end - at - key.size() - 1);
}
}  // namespace

int LocalServices::freePort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

LocalServices::LocalServices()
{
    char scratch[] = "/tmp/duel-services-XXXXXX";
    if (!mkdtemp(scratch))
    {
        _reason = "no scratch folder for PostgreSQL and Redis";
        return;
    }
    _dir = scratch;
    std::string out = run(kScript + " start " + _dir + " " + std::to_string(freePort()) + " " +
                          std::to_string(freePort()) + " " + std::to_string(getpid()) + " 2>&1");
    _postgres = valueOf(out, "postgres");
    _redis = valueOf(out, "redis");
    if (!_postgres.empty() && !_redis.empty())
        return;
    size_t skip = out.find("skip: ");
    _reason = skip != std::string::npos ? out.substr(skip + 6) : "local services failed: " + out;
    while (!_reason.empty() && _reason.back() == '\n')
        _reason.pop_back();
}

LocalServices::~LocalServices()
{
    if (!_dir.empty())
        run(kScript + " stop " + _dir + " 2>&1");
}
}  // namespace duel::test
