#pragma once
// A duel service on an in-memory database with a manual clock, and clients that talk to it directly.
#include <gtest/gtest.h>

#include <memory>

#include "server/DuelService.h"
#include "server/ManualClock.h"
#include "server/SqliteStorage.h"
#include "tests/server/DuelClient.h"
#include "tests/server/ServerLogCapture.h"

namespace duel::test
{
class ServiceFixture : public ::testing::Test
{
protected:
    explicit ServiceFixture(Limits limits = quickLimits());
    // Answers do not wait for news and any board state shows play: the tests step the exchanges.
    static Limits quickLimits();

    // A signed-in client.
    std::unique_ptr<DuelClient> player(const std::string& clientId, const std::string& nickname = "",
                                       const std::string& address = "127.0.0.1");
    PlayerRecord record(const DuelClient& client) { return *storage.player(client.id); }

    ServerLogCapture log;
    ManualClock clock;
    SqliteStorage storage;
    NameList names;
    BotFiles bots;
    std::unique_ptr<DuelService> service;
    Transport transport;
};
}  // namespace duel::test
