/*
 * Builds a DuelService on in-memory storage and calls its handle() directly, without a network.
 * Clients made by player() reach the same service, so they share its state.
 */
#include "tests/server/ServiceFixture.h"

namespace duel::test
{
Limits ServiceFixture::quickLimits()
{
    Limits limits;
    limits.holdMs = 0;
    // Zero delays let a test step through exchanges without moving the clock.
    limits.minPlayMs = 0;
    return limits;
}

ServiceFixture::ServiceFixture(Limits limits)
{
    EXPECT_TRUE(storage.open(":memory:"));
    bots.load(TD_SOURCE_ROOT "/server/bots");
    service = std::make_unique<DuelService>(storage, bots, names, clock, limits);
    transport = [this](const std::string& path, const std::string& body, const Credentials& credentials)
    { return service->handle(path, body, credentials); };
}

std::unique_ptr<DuelClient> ServiceFixture::player(const std::string& clientId, const std::string& nickname,
                                                   const std::string& address)
{
    Transport from = [this, address](const std::string& path, const std::string& body, Credentials credentials)
    {
        // Replaces the address in this lambda's own copy, so players can appear to come from
        // different places.
        credentials.address = address;
        return service->handle(path, body, credentials);
    };
    // Without a nickname, the client id serves as one.
    auto client = std::make_unique<DuelClient>(from, clientId, nickname.empty() ? clientId : nickname);
    EXPECT_TRUE(client->login());
    return client;
}
}  // namespace duel::test
