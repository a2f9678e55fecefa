#pragma once
// A real duel server on 127.0.0.1 with an ephemeral port, serving from its own thread for one test.
#include <memory>
#include <string>
#include <thread>

#include "server/BotFiles.h"
#include "server/DuelService.h"
#include "server/HttpFront.h"
#include "server/SqliteStorage.h"
#include "server/WallClock.h"
#include "tests/server/DuelClient.h"

namespace duel::test
{
class LoopbackServer
{
public:
    explicit LoopbackServer(Limits limits = quickLimits(), HttpLimits http = {});
    ~LoopbackServer();

    int port() const { return _port; }
    // Requests over HTTP; every answer is expected to be HTTP 200.
    Transport transport();
    // One POST with the given headers; the status (0 without an answer) and the body.
    std::pair<int, std::string> post(const std::string& path, const std::string& body,
                                     const std::multimap<std::string, std::string>& headers = {});
    SqliteStorage& storage() { return _storage; }
    DuelService& service() { return *_service; }
    HttpFront& front() { return *_front; }

    // Answers do not wait for news, so the tests step the exchanges themselves.
    static Limits quickLimits();

private:
    WallClock _clock;
    SqliteStorage _storage;
    NameList _names;
    BotFiles _bots;
    std::unique_ptr<DuelService> _service;
    std::unique_ptr<HttpFront> _front;
    int _port = -1;
    std::thread _thread;
};
}  // namespace duel::test
