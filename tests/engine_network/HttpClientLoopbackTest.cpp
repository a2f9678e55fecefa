/*
 * Runs the HTTP client with its real transport against a small server on this machine. Each test
 * registers its handlers, starts the server, sends requests and then steps frames until the
 * answers have been recorded on the main thread. Handlers run on the server's threads, so whatever
 * they share with a test is guarded by the fixture's mutex. Handlers that block give the tests
 * control over timing: a read that times out, several exchanges open at once, and a client
 * destroyed in the middle of one.
 */
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>

#include <gtest/gtest.h>
#include <httplib.h>

#include "tests/engine_network/HttpTestSupport.h"
#include "tests/engine_network/LoopbackServer.h"

using engine::HttpClient;
using engine::HttpRequest;

namespace
{

// A real exchange with a server in this process; handlers may be held until the test lets them go.
class HttpClientLoopbackTest : public td::test::HttpTest
{
protected:
    void TearDown() override
    {
        // Comes before the base tear-down, so that no handler is left waiting out its ten seconds
        // while things are being taken apart.
        letGo();
        HttpTest::TearDown();
    }
    bool stepUntilAnswers(size_t count)
    {
        // Frames have to run during the wait, since callbacks are made only from step(). More
        // answers than asked for also end it, so a test that needs an exact number checks that
        // itself.
        return td::test::waitFor(
            [&]
            {
                step();
                return answers.size() >= count;
            });
    }
    // Blocks a handler until letGo() (or a safety bound).
    void hold()
    {
        std::unique_lock lock(mutex);
        // Counted before waiting, so heldCount() tells the test that the request has reached the
        // server.
        ++held;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return released; });
    }
    void letGo()
    {
        std::lock_guard lock(mutex);
        // Never reset: once let go, later calls of hold() return at once.
        released = true;
        changed.notify_all();
    }
    int heldCount()
    {
        // Server threads change the count, so even reading it takes the lock.
        std::lock_guard lock(mutex);
        return held;
    }

    td::test::LoopbackServer server;
    // Guards `held` and `released`, and also the local variables that some tests share with their
    // handlers.
    std::mutex mutex;
    std::condition_variable changed;
    int held = 0;
    bool released = false;
};

TEST_F(HttpClientLoopbackTest, APostArrivesAsSentAndItsAnswerWaitsForAFrame)
{
    struct Seen
    {
        std::string method, body, contentType, player, name;
    } seen;
    server.server().Post("/form",
                         [&](const httplib::Request& req, httplib::Response& res)
                         {
                             std::lock_guard lock(mutex);
                             seen = {req.method, req.body, req.get_header_value("Content-Type"),
                                     req.get_header_value("X-Td-Player"), req.get_param_value("name")};
                             res.set_content("got " + req.get_param_value("name"), "text/plain");
                         });
    server.start();
    auto request = makeRequest(server.url("/form"), "form", HttpRequest::Type::POST);
    // In form encoding %26 is an ampersand and + a space, so the server reads the name as "a&b c"
    // while the raw body stays as written.
    request->setRequestData("name=a%26b+c&score=12");
    request->setHeaders({"X-Td-Player: 42"});
    send(request);

    // Waits without stepping, to show that the finished answer is held back until a frame runs.
    ASSERT_TRUE(td::test::waitFor([] { return HttpClient::getInstance()->getReadyCount() == 1; }));
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 1u);
    step();
    ASSERT_EQ(answers.size(), 1u);
    const auto& answer = answers[0];
    EXPECT_TRUE(answer.succeed);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "got a&b c");
    EXPECT_EQ(answer.tag, "form");
    EXPECT_EQ(answer.thread, mainThread);
    EXPECT_NE(std::find(answer.headers.begin(), answer.headers.end(), "Content-Type: text/plain"),
              answer.headers.end());
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);

    // The handler filled `seen` on a server thread, so it is read under the same lock.
    std::lock_guard lock(mutex);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, "name=a%26b+c&score=12");
    // The test set no content type, only the player header; the client adds this one to a POST
    // with data.
    EXPECT_EQ(seen.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(seen.player, "42");
    EXPECT_EQ(seen.name, "a&b c");
}

TEST_F(HttpClientLoopbackTest, AServerErrorGivesItsStatusAndBodyWithoutSuccess)
{
    server.server().Get("/broken",
                        [](const httplib::Request&, httplib::Response& res)
                        {
                            res.status = 500;
                            res.set_content(R"({"result":"error"})", "application/json");
                        });
    server.start();
    td::test::LogCapture log;
    send(makeRequest(server.url("/broken"), "broken"));
    ASSERT_TRUE(stepUntilAnswers(1));
    EXPECT_FALSE(answers[0].succeed);
    // The server did answer, which tells this case apart from a time-out or a refused connection,
    // although none of them succeeds.
    EXPECT_TRUE(answers[0].answered);
    EXPECT_EQ(answers[0].status, 500);
    EXPECT_EQ(answers[0].body, R"({"result":"error"})");
    EXPECT_EQ(answers[0].error, "HTTP 500");
    EXPECT_TRUE(log.contains("[broken] " + server.url("/broken") + " failed: HTTP 500"));
}

TEST_F(HttpClientLoopbackTest, AnAnswerSlowerThanTheTimeOutFails)
{
    server.server().Get("/slow",
                        [&](const httplib::Request&, httplib::Response& res)
                        {
                            hold();
                            res.set_content("too late", "text/plain");
                        });
    server.start();
    // Far shorter than the ten seconds a held handler may take, so the client gives up first.
    HttpClient::getInstance()->setTimeoutForRead(0.3);
    send(makeRequest(server.url("/slow"), "slow"));
    ASSERT_TRUE(stepUntilAnswers(1));
    EXPECT_FALSE(answers[0].succeed);
    EXPECT_FALSE(answers[0].answered);
    EXPECT_EQ(answers[0].status, 0);
    EXPECT_EQ(answers[0].body, "");
    EXPECT_NE(answers[0].error.find("timed out"), std::string::npos) << answers[0].error;
}

TEST_F(HttpClientLoopbackTest, ARefusedConnectionFails)
{
    // Nothing is expected to listen on this port, so the connection itself fails before any HTTP
    // is spoken.
    std::string url = "http://127.0.0.1:" + std::to_string(td::test::unusedPort()) + "/";
    td::test::LogCapture log;
    send(makeRequest(url, "refused"));
    ASSERT_TRUE(stepUntilAnswers(1));
    EXPECT_FALSE(answers[0].succeed);
    EXPECT_EQ(answers[0].status, 0);
    EXPECT_FALSE(answers[0].error.empty());
    EXPECT_TRUE(log.contains("[refused] " + url + " failed: "));
}

TEST_F(HttpClientLoopbackTest, SeveralRequestsAreInFlightAtOnceAndEachIsAnsweredOnce)
{
    int inside = 0, together = 0;
    server.server().Get("/gather",
                        [&](const httplib::Request& req, httplib::Response& res)
                        {
                            std::unique_lock lock(mutex);
                            // Keeps the highest number of handlers ever inside at the same moment.
                            together = std::max(together, ++inside);
                            changed.notify_all();
                            // Answers only once every worker holds a request here.
                            changed.wait_for(lock, std::chrono::seconds(10),
                                             [&] { return together >= HttpClient::kWorkers; });
                            --inside;
                            res.set_content(req.get_param_value("n"), "text/plain");
                        });
    server.server().Get("/quick", [](const httplib::Request& req, httplib::Response& res)
                        { res.set_content(req.get_param_value("n"), "text/plain"); });
    server.start();
    const int kQuick = 6;
    for (int i = 0; i < HttpClient::kWorkers; ++i)
        send(makeRequest(server.url("/gather?n=g" + std::to_string(i)), "g" + std::to_string(i)));
    for (int i = 0; i < kQuick; ++i)
        send(makeRequest(server.url("/quick?n=q" + std::to_string(i)), "q" + std::to_string(i)));
    ASSERT_TRUE(stepUntilAnswers(HttpClient::kWorkers + kQuick));
    // Extra frames after the last expected answer, so that a second delivery of any request would
    // be noticed.
    step(10);
    EXPECT_EQ(answers.size(), size_t(HttpClient::kWorkers + kQuick));
    for (const auto& answer : answers)
    {
        EXPECT_EQ(countTag(answer.tag), 1u) << answer.tag;
        EXPECT_TRUE(answer.succeed) << answer.tag;
        // The server sends back the value of n, which equals the tag, so each answer is tied to
        // its own request.
        EXPECT_EQ(answer.body, answer.tag);
    }
    std::lock_guard lock(mutex);
    EXPECT_EQ(together, HttpClient::kWorkers);
}

TEST_F(HttpClientLoopbackTest, OnlyHttpAndHttpsAreUsed)
{
    std::string secret = ::testing::TempDir() + "engine_network_secret.txt";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the request is sent. Had the file been read, the body below would not be empty.
    std::ofstream(secret) << "secret";
    // Gives the server something to answer with, so that a failure comes from the scheme and not
    // from a missing page.
    server.server().Get(
        "/", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
    server.start();
    std::string host = "127.0.0.1:" + std::to_string(server.port());
    const std::string urls[] = {"file://" + secret, "ftp://" + host + "/", "dict://" + host + "/",
                                "gopher://" + host + "/", "telnet://" + host};
    for (const auto& url : urls)
        send(makeRequest(url, url));
    ASSERT_TRUE(stepUntilAnswers(std::size(urls)));
    for (const auto& answer : answers)
    {
        SCOPED_TRACE(answer.tag);
        EXPECT_FALSE(answer.succeed);
        EXPECT_EQ(answer.status, 0);
        EXPECT_EQ(answer.body, "");
        EXPECT_NE(answer.error.find("not supported"), std::string::npos) << answer.error;
    }
    std::remove(secret.c_str());
}

TEST_F(HttpClientLoopbackTest, DestroyingTheClientCancelsExchangesAndCallsNobody)
{
    server.server().Get("/hold",
                        [&](const httplib::Request&, httplib::Response& res)
                        {
                            hold();
                            res.set_content("late", "text/plain");
                        });
    server.start();
    auto first = makeRequest(server.url("/hold"), "first");
    auto second = makeRequest(server.url("/hold"), "second");
    send(first);
    send(second);
    // Both requests must be inside the handler first, so that the client is destroyed during live
    // exchanges and not before they start.
    ASSERT_TRUE(td::test::waitFor([&] { return heldCount() == 2; }));
    td::test::LogCapture log;
    // The handlers are let go only in TearDown, so the client has to break off both exchanges
    // instead of waiting for their answers.
    HttpClient::destroyInstance();
    EXPECT_TRUE(log.contains("HttpClient: dropped 2 unanswered requests"));
    step(3);
    EXPECT_TRUE(answers.empty());
    for (auto* request : {first.get(), second.get()})
    {
        EXPECT_FALSE(request->isInFlight());
        // Only `first` and `second` still refer to the requests; the client released its
        // references on the way out.
        EXPECT_EQ(request->getReferenceCount(), 1u);
    }
}

}  // namespace
