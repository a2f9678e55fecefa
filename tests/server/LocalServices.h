#pragma once
// A PostgreSQL and a Redis of the test's own, started by tests/server/local_services.sh in a scratch
// folder on free loopback ports, and stopped when this object goes. Where the packages are missing it is
// not available and says why (for GTEST_SKIP).
#include <string>

namespace duel::test
{
class LocalServices
{
public:
    LocalServices();
    ~LocalServices();
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    bool available() const { return _reason.empty(); }
    const std::string& reason() const { return _reason; }
    // The libpq connection string and the Redis "host:port".
    const std::string& postgres() const { return _postgres; }
    const std::string& redis() const { return _redis; }

    // A loopback port nobody listens on just now.
    static int freePort();

private:
    std::string _dir;
    std::string _postgres;
    std::string _redis;
    std::string _reason;
};
}  // namespace duel::test
