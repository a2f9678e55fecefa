#include "tests/server/LoopbackServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

namespace duel::test
{
Limits LoopbackServer::quickLimits()
{
    Limits limits;
    limits.holdMs = 0;
    limits.minPlayMs = 0;
    return limits;
}

LoopbackServer::LoopbackServer(Limits limits, HttpLimits http)
{
    EXPECT_TRUE(_storage.open(":memory:"));
    _bots.load(TD_SOURCE_ROOT "/server/bots");
    _service = std::make_unique<DuelService>(_storage, _bots, _names, _clock, limits);
    _front = std::make_unique<HttpFront>(*_service, http, 2);
    _port = _front->bind("127.0.0.1", 0);
    EXPECT_GT(_port, 0);
    _thread = std::thread([this] { _front->run(); });
}

LoopbackServer::~LoopbackServer()
{
    _front->stop();
    _thread.join();
}

std::pair<int, std::string> LoopbackServer::post(const std::string& path, const std::string& body,
                                                 const std::multimap<std::string, std::string>& headers)
{
    httplib::Client client("127.0.0.1", _port);
    client.set_read_timeout(10, 0);
    httplib::Headers sent(headers.begin(), headers.end());
    httplib::Result result = client.Post(path.c_str(), sent, body, "application/x-www-form-urlencoded");
    if (!result)
        return {0, ""};
    return {result->status, result->body};
}

Transport LoopbackServer::transport()
{
    return [this](const std::string& path, const std::string& body, const Credentials& credentials)
    {
        std::multimap<std::string, std::string> headers;
        if (!credentials.token.empty())
            headers.emplace("X-Duel-Token", credentials.token);
        if (!credentials.deviceKey.empty())
            headers.emplace("X-Duel-Device", credentials.deviceKey);
        auto [status, body2] = post(path, body, headers);
        EXPECT_EQ(status, 200) << path;
        return body2;
    };
}
}  // namespace duel::test
