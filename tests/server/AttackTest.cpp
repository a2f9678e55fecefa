// Clients that hold connections with slow headers or bodies, flood headers, or speak HTTP loosely: each is
// refused with its own reason, a normal client is answered meanwhile and the memory stays bounded.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "tests/server/LoopbackServer.h"
#include "tests/server/RawConnection.h"
#include "tests/server/ServerLogCapture.h"

using namespace duel;
using namespace duel::test;

namespace
{
using Crowd = std::vector<std::unique_ptr<RawConnection>>;

long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return 0;
}

class DuelAttackTest : public ::testing::Test
{
protected:
    static HttpLimits tight()
    {
        HttpLimits limits;
        limits.headerTimeoutMs = 2000;
        limits.bodyTimeoutMs = 2000;
        limits.connectionsPerAddress = 64;
        return limits;
    }

    DuelAttackTest() : server(LoopbackServer::quickLimits(), tight()) {}

    void SetUp() override
    {
        if (RawConnection::raiseFileLimit() < 2600)
            GTEST_SKIP() << "needs 2600 open files for 1,000 connections at both ends";
        _startKb = residentKb();
    }

    // count connections, perAddress of them from each of 127.0.0.first, first + 1, ...
    Crowd crowd(int count, int perAddress, int first)
    {
        Crowd connections;
        for (int i = 0; i < count; ++i)
        {
            connections.push_back(std::make_unique<RawConnection>(
                server.port(), "127.0.0." + std::to_string(first + i / perAddress)));
            EXPECT_TRUE(connections.back()->connected()) << i;
        }
        return connections;
    }

    // Sends next(step) on every open connection every intervalMs until the server closed them all (or a
    // generous bound passes); true when it did.
    bool trickle(Crowd& connections, const std::function<std::string(int step)>& next, int intervalMs)
    {
        auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int step = 0; std::chrono::steady_clock::now() < bound; ++step)
        {
            size_t open = 0;
            for (auto& connection : connections)
            {
                if (connection->pump())
                {
                    ++open;
                    connection->send(next(step));
                }
            }
            _peakKb = std::max(_peakKb, residentKb());
            if (open == 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
        }
        return false;
    }

    // A player signs in and reads the leaderboard; false when either is not answered.
    bool normalClientAnswered()
    {
        DuelClient player(server.transport(), "normal-" + std::to_string(++_normal), "Normal");
        auto start = std::chrono::steady_clock::now();
        bool answered = player.login() && resultOf(player.statistic(0, 0, player.id)) == "ok";
        _normalMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        return answered;
    }

    static size_t countRefused(const Crowd& connections, int status, const std::string& code)
    {
        size_t count = 0;
        for (const auto& connection : connections)
            count += connection->status() == status &&
                     connection->received().find("\"" + code + "\"") != std::string::npos;
        return count;
    }

    void report(const char* what)
    {
        std::printf("[ figures  ] %s: normal client answered in %.1f ms; resident memory %ld -> peak %ld KiB\n",
                    what, _normalMs, _startKb, _peakKb);
        // Bounded: the limits keep each connection to a few KiB whatever its client sends.
        EXPECT_LT(_peakKb - _startKb, 200 * 1024);
    }

    ServerLogCapture log;
    LoopbackServer server;
    long _startKb = 0;
    long _peakKb = 0;
    double _normalMs = 0;
    int _normal = 0;
};
}  // namespace

TEST_F(DuelAttackTest, SlowHeadersAreCutOffAndANormalClientIsAnswered)
{
    Crowd slow = crowd(1000, 50, 2);
    for (auto& connection : slow)
        connection->send("POST /statistic.php HTTP/1.1\r\n");
    EXPECT_TRUE(normalClientAnswered());
    EXPECT_TRUE(trickle(slow, [](int step) { return "X-Slow-" + std::to_string(step) + ": 1\r\n"; }, 300));
    EXPECT_EQ(countRefused(slow, 408, "header_timeout"), slow.size());
    EXPECT_TRUE(log.contains("header_timeout"));
    report("1,000 slow headers");
}

TEST_F(DuelAttackTest, SlowBodiesAreCutOffAndANormalClientIsAnswered)
{
    Crowd slow = crowd(1000, 50, 30);
    for (auto& connection : slow)
        connection->send("POST /synchronize.php HTTP/1.1\r\nHost: duel\r\nContent-Length: 100\r\n\r\nid=");
    EXPECT_TRUE(normalClientAnswered());
    EXPECT_TRUE(trickle(slow, [](int) { return "1"; }, 300));
    EXPECT_EQ(countRefused(slow, 408, "body_timeout"), slow.size());
    report("1,000 slow bodies");
}

TEST_F(DuelAttackTest, AHeaderFloodFromOneAddressIsRefused)
{
    // As many connections as one address may have, each sending a header of many short fields.
    Crowd flood = crowd(64, 64, 99);
    std::string request = "POST /statistic.php HTTP/1.1\r\nHost: duel\r\n";
    for (auto& connection : flood)
        connection->send(request);
    Crowd more = crowd(20, 20, 99);
    Crowd huge = crowd(1, 1, 98);
    huge[0]->send(request + "X-Big: " + std::string(64 * 1024, 'x') + "\r\n");
    EXPECT_TRUE(normalClientAnswered());
    // All at once: the parser counts the fields when the header is complete, and a header sent field by
    // field could outlast the header time on a busy machine and be cut off as slow instead.
    std::string fields;
    for (int i = 0; i < 200; ++i)
        fields += "X-" + std::to_string(i) + ": a\r\nX-b: " + std::to_string(i) + "\r\n";
    fields += "\r\n";
    EXPECT_TRUE(trickle(flood, [&fields](int step) { return step == 0 ? fields : std::string(); }, 1));
    EXPECT_TRUE(trickle(more, [](int) { return ""; }, 10));
    EXPECT_TRUE(trickle(huge, [](int) { return ""; }, 10));
    EXPECT_EQ(countRefused(flood, 431, "too_many_headers"), flood.size());
    EXPECT_EQ(countRefused(more, 503, "too_many_from_address"), more.size());
    EXPECT_EQ(countRefused(huge, 431, "headers_too_large"), 1u);
    EXPECT_TRUE(normalClientAnswered());
    report("header flood from one address");
}

TEST_F(DuelAttackTest, LooseHttpIsRefused)
{
    const std::string form = "scores_count=1&scores_skip=0";
    const std::string length = "Content-Length: " + std::to_string(form.size()) + "\r\n";
    struct Case
    {
        std::string request;
        int status;
        const char* code;  // in the answer's body
    };
    const Case cases[] = {
        {"POST /statistic.php HTTP/1.1\r\nHost: d\r\n" + length + "Content-Length: 3\r\n\r\n" + form, 400,
         "bad_content_length"},
        {"POST /statistic.php HTTP/1.1\r\nHost: d\r\n" + length + length + "\r\n" + form, 400, "bad_content_length"},
        {"POST /statistic.php HTTP/1.1\r\n" + length + "\r\n" + form, 400, "bad_host"},
        {"POST /statistic.php HTTP/1.1\r\nHost: d\r\nHost: e\r\n" + length + "\r\n" + form, 400, "bad_host"},
        {"POST /statistic.php HTTP/1.1\r\nHost: d\r\nTransfer-Encoding: chunked\r\n\r\n1c\r\n" + form + "\r\n0\r\n\r\n",
         411, "length_required"},
        {"GET /statistic.php HTTP/1.1\r\nHost: d\r\n\r\n", 405, "method_not_allowed"},
        {"HELLO\r\n\r\n", 400, "bad_http"},
        {"POST /statistic.php HTTP/1.0\r\n" + length + "\r\n" + form, 200, "ok"},
        {"POST /nowhere.php HTTP/1.1\r\nHost: d\r\nConnection: close\r\n" + length + "\r\n" + form, 404,
         "unknown_request"},
    };
    for (const Case& c : cases)
    {
        Crowd one = crowd(1, 1, 1);
        one[0]->send(c.request);
        EXPECT_TRUE(trickle(one, [](int) { return ""; }, 5)) << c.request;
        EXPECT_EQ(one[0]->status(), c.status) << c.request;
        EXPECT_NE(one[0]->received().find(std::string("\"") + c.code + "\""), std::string::npos)
            << c.request << "\n" << one[0]->received();
    }
}
