#include "tests/server/ServiceFixture.h"

namespace duel::test
{
namespace
{
Limits testLimits()
{
    Limits limits;
    limits.holdMs = 0;
    limits.minPlayMs = 0;
    return limits;
}
}  // namespace

ServiceFixture::ServiceFixture()
{
    EXPECT_TRUE(storage.open(":memory:"));
    bots.load(TD_SOURCE_ROOT "/server/bots");
    service = std::make_unique<DuelService>(storage, bots, names, clock, testLimits());
    transport = [this](const std::string& path, const std::string& body, const Credentials& credentials)
    { return service->handle(path, body, credentials); };
}

std::unique_ptr<DuelClient> ServiceFixture::player(const std::string& clientId, const std::string& nickname)
{
    auto client = std::make_unique<DuelClient>(transport, clientId, nickname.empty() ? clientId : nickname);
    EXPECT_TRUE(client->login());
    return client;
}
}  // namespace duel::test
