/*
 * Checks the HTTP client's bookkeeping with a transport that answers from memory, so no network is
 * involved. A request goes from send() to the transport, its result waits inside the client, and
 * step() runs the callback on the main thread, where the support fixture records it in `answers`.
 * Answers come either at once inside send() or from worker threads, depending on the transport's
 * immediate setting. The second fixture builds on the first and blocks the workers on purpose, to
 * catch requests in each stage when the object that sent them is destroyed.
 */
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/network/FakeHttpTransport.h"
#include "engine/network/HttpRequestOwner.h"
#include "tests/engine_network/HttpTestSupport.h"
#include "tests/engine_network/LoopbackServer.h"

using engine::FakeHttpTransport;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResult;

namespace
{

class HttpClientFakeTest : public td::test::HttpTest
{
protected:
    void SetUp() override
    {
        HttpTest::SetUp();
        HttpClient::getInstance()->setTransport(fake);
    }
    // Shared because the test goes on setting answers and reading received requests after the
    // client has been given the transport.
    std::shared_ptr<FakeHttpTransport> fake = std::make_shared<FakeHttpTransport>();
};

TEST_F(HttpClientFakeTest, AnAnswerFromTheTableArrivesAtTheNextFrame)
{
    fake->respond("http://game.test/login", 200, R"({"result":"ok"})");
    auto request = makeRequest("http://game.test/login", "login", HttpRequest::Type::POST);
    request->setRequestData("nickname=a%26b");
    request->setHeaders({"X-Client: td"});
    send(request);
    // The transport has already answered by now, but callbacks wait for the next frame, and the
    // request counts as in flight until then.
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(request->isInFlight());
    step();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].succeed);
    EXPECT_EQ(answers[0].body, R"({"result":"ok"})");
    EXPECT_EQ(answers[0].thread, mainThread);
    EXPECT_FALSE(request->isInFlight());

    auto received = fake->received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].url, "http://game.test/login");
    EXPECT_EQ(received[0].type, HttpRequest::Type::POST);
    // The body goes out exactly as set; the client does not decode %26 or encode it a second time.
    EXPECT_EQ(received[0].data, "nickname=a%26b");
    EXPECT_EQ(received[0].headers, std::vector<std::string>{"X-Client: td"});
    EXPECT_EQ(received[0].tag, "login");
}

TEST_F(HttpClientFakeTest, SucceedMeansAnAnswerWithA2xxStatus)
{
    struct Case
    {
        HttpResult result;
        bool succeed;
        const char* error;
    };
    // 199 and 299 sit at the edges of the accepted range. An error status still hands over its
    // body, while a failure carries the transport's own text instead of "HTTP n".
    const Case cases[] = {
        {HttpResult::answer(200, "a"), true, ""},           {HttpResult::answer(204, "b"), true, ""},
        {HttpResult::answer(299, "c"), true, ""},           {HttpResult::answer(199, "d"), false, "HTTP 199"},
        {HttpResult::answer(302, "e"), false, "HTTP 302"},  {HttpResult::answer(500, "f"), false, "HTTP 500"},
        {HttpResult::failure("offline"), false, "offline"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.result.status);
        answers.clear();
        // Setting an answer for the same address again replaces the previous one, so each round
        // sees its own result.
        fake->respond("http://game.test/", c.result);
        send(makeRequest("http://game.test/", "case"));
        step();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].succeed, c.succeed);
        EXPECT_EQ(answers[0].status, c.result.status);
        EXPECT_EQ(answers[0].body, c.result.body);
        EXPECT_EQ(answers[0].error, c.error);
    }
}

TEST_F(HttpClientFakeTest, AnAddressWithoutAnAnswerFailsWithALogLine)
{
    td::test::LogCapture log;
    send(makeRequest("http://game.test/unknown", "search"));
    step();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].succeed);
    // Zero stands for no HTTP answer at all, as opposed to an error status from a server.
    EXPECT_EQ(answers[0].status, 0);
    EXPECT_EQ(answers[0].error, "no answer for http://game.test/unknown");
    EXPECT_TRUE(log.contains("[search] http://game.test/unknown failed: no answer for"));
}

TEST_F(HttpClientFakeTest, AHandlerCanAnswerOnWorkerThreads)
{
    fake->setImmediate(false);
    fake->setHandler([](const FakeHttpTransport::Received& r) { return HttpResult::answer(201, r.url); });
    send(makeRequest("http://game.test/a", "a"));
    send(makeRequest("http://game.test/b", "b"));
    EXPECT_TRUE(td::test::waitFor(
        [&]
        {
            // Stepping is part of the wait: workers only make answers ready, and without a frame
            // none would be delivered.
            step();
            return answers.size() == 2;
        }));
    for (const auto& answer : answers)
    {
        EXPECT_TRUE(answer.succeed);
        // The handler returns the address as the body and each tag is the last part of its
        // address, so a mix-up between the two requests would show. The answers are matched by tag
        // because the workers may finish in either order.
        EXPECT_EQ(answer.body, "http://game.test/" + answer.tag);
        EXPECT_EQ(answer.thread, mainThread);
    }
}

TEST_F(HttpClientFakeTest, ACallbackMaySendItsRequestAgain)
{
    fake->respond("http://game.test/state", 200, "{}");
    auto request = makeRequest("http://game.test/state", "state");
    // A copy of the recording callback, taken before the next call replaces it on the request.
    auto record = request->getResponseCallback();
    request->setResponseCallback(
        [&, record](HttpClient* client, engine::HttpResponse* response)
        {
            // Recording comes first, so the size below includes this answer: 1 and 2 lead to
            // another send, 3 ends the chain.
            record(client, response);
            if (answers.size() < 3)
                client->send(response->getHttpRequest());
        });
    send(request);
    for (size_t frame = 1; frame <= 3; ++frame)
    {
        // A request sent from a callback is delivered in the following frame, never in the same
        // one, so each step adds exactly one answer.
        step();
        EXPECT_EQ(answers.size(), frame);
    }
    step(3);
    EXPECT_EQ(answers.size(), 3u);
    EXPECT_EQ(fake->receivedCount(), 3u);
}

TEST_F(HttpClientFakeTest, ARequestWithControlCharactersIsRefusedBeforeAnyTransport)
{
    struct Case
    {
        std::string url;
        std::vector<std::string> headers;
        const char* error;
    };
    // CR LF ends a line in an HTTP head, so the text after it would be sent as a header of its
    // own.
    const Case cases[] = {
        {"", {}, "empty URL"},
        {"http://game.test/a\r\nHost: other", {}, "control character in the URL"},
        {"http://game.test/a", {"X-Name: a\r\nX-Evil: 1"}, "control character in a header"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.error);
        td::test::LogCapture log;
        answers.clear();
        auto request = makeRequest(c.url, "refused");
        request->setHeaders(c.headers);
        send(request);
        step();
        // A refused request still gets its callback, in the next frame like any other, so a caller
        // waiting for an answer is not left hanging.
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_FALSE(answers[0].succeed);
        EXPECT_EQ(answers[0].error, c.error);
        EXPECT_TRUE(log.contains("[refused]"));
    }
    // Checked after the loop, as it covers all the cases: none of them reached the transport.
    EXPECT_EQ(fake->receivedCount(), 0u);
}

TEST_F(HttpClientFakeTest, DestroyingTheClientDropsUndeliveredAnswers)
{
    fake->respond("http://game.test/", 200, "late");
    auto request = makeRequest("http://game.test/", "late");
    send(request);
    td::test::LogCapture log;
    // The answer is ready but no frame has passed since, so it still counts as unanswered and is
    // dropped.
    HttpClient::destroyInstance();
    EXPECT_TRUE(log.contains("HttpClient: dropped 1 unanswered requests"));
    step(3);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(request->isInFlight());
    // Only the test's own pointer is left; the client has given back the reference it held while
    // the request was in flight.
    EXPECT_EQ(request->getReferenceCount(), 1u);
}

}  // namespace

namespace
{

using engine::HttpRequestOwner;

// Two screens' requests: answered, waiting for a worker and with a worker when the first screen goes.
class HttpOwnerTest : public HttpClientFakeTest
{
protected:
    void SetUp() override
    {
        HttpClientFakeTest::SetUp();
        // Must follow the base set-up, and moves the handler to worker threads: run inside send(),
        // it would block the test's own thread for good.
        fake->setImmediate(false);
        fake->setHandler(
            [this](const FakeHttpTransport::Received& request)
            {
                std::unique_lock lock(mutex);
                ++working;
                changed.notify_all();
                // Waiting gives up the mutex, so the other workers can get in here and count
                // themselves too.
                changed.wait(lock, [this] { return released; });
                return HttpResult::answer(200, request.tag);
            });
    }
    void TearDown() override
    {
        // Workers still blocked in the handler have to be let go before the client is torn down,
        // even if a failed assertion ended the test early.
        release();
        HttpClientFakeTest::TearDown();
    }
    void waitForWorkers(int count)
    {
        std::unique_lock lock(mutex);
        // The count only ever goes up, so it tells how many exchanges have begun, not how many are
        // running now.
        changed.wait(lock, [this, count] { return working >= count; });
    }
    void release()
    {
        std::lock_guard lock(mutex);
        // Stays set, so handlers that start later pass straight through. It is changed under the
        // mutex so that no waiter can miss it between its check and its sleep.
        released = true;
        changed.notify_all();
    }
    // Steps frames until none of the requests is in flight.
    void drain(const std::vector<engine::RefPtr<HttpRequest>>& requests)
    {
        auto flying = [&requests]
        {
            for (const auto& request : requests)
                if (request->isInFlight())
                    return true;
            return false;
        };
        // Bounded, so a request that never comes back makes the checks after it fail instead of
        // hanging the test.
        for (int i = 0; i < 2000 && flying(); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            step();
        }
        // One more frame, to let a callback that should not run show itself in the answers.
        step();
    }

    // Guards `working` and `released`, which the worker threads and the test both use.
    std::mutex mutex;
    std::condition_variable changed;
    int working = 0;
    bool released = false;
};

TEST_F(HttpOwnerTest, AScreensRequestsEndWithItWithoutTheirCallbacks)
{
    std::vector<engine::RefPtr<HttpRequest>> requests;
    // Declared outside the block so that it outlives the screen; its request must still be
    // answered.
    auto other = std::make_unique<HttpRequestOwner>();
    {
        HttpRequestOwner screen;
        // Four workers hold the first four; the rest wait in the queue.
        for (int i = 0; i < HttpClient::kWorkers + 2; ++i)
        {
            requests.push_back(makeRequest("http://game.test/" + std::to_string(i), "screen"));
            screen.send(requests.back());
        }
        requests.push_back(makeRequest("http://game.test/other", "other"));
        other->send(requests.back());
        // Without this wait it would be up to chance which requests were queued and which were
        // with a worker when the screen goes.
        waitForWorkers(HttpClient::kWorkers);
    }
    // The screen's requests in the queue are back with their senders at once; the workers' ones are
    // told to stop and stay in flight until their exchange returns.
    EXPECT_FALSE(requests[HttpClient::kWorkers]->isInFlight());
    EXPECT_TRUE(requests[0]->isInFlight());
    release();
    drain(requests);
    EXPECT_EQ(countTag("screen"), 0u);
    EXPECT_EQ(countTag("other"), 1u);
    for (const auto& request : requests)
    {
        EXPECT_FALSE(request->isInFlight());
        // The one reference left is the vector's, so neither client nor owner has kept any.
        EXPECT_EQ(request->getReferenceCount(), 1u);
    }
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
}

TEST_F(HttpOwnerTest, AnsweredButUndeliveredRequestsEndToo)
{
    // Opens the gate before sending, so the handler returns at once.
    release();
    HttpRequestOwner screen;
    auto request = makeRequest("http://game.test/late", "late");
    screen.send(request);
    // Waits without stepping, because a frame would deliver the very answer that has to stay
    // undelivered here.
    for (int i = 0; i < 200 && HttpClient::getInstance()->getReadyCount() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(HttpClient::getInstance()->getReadyCount(), 1u);
    EXPECT_EQ(screen.cancelAll(), 1u);
    step(2);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(request->isInFlight());
    // The first call has emptied the owner's list, so there is nothing left to cancel.
    EXPECT_EQ(screen.cancelAll(), 0u);
}

TEST_F(HttpOwnerTest, ACallbackMayCloseTheScreenOfAnotherAnswerOfTheSameFrame)
{
    // Answered inside send(), so that both are delivered in the next frame in the order sent.
    fake->setImmediate(true);
    fake->respond("http://game.test/first", 200, "");
    fake->respond("http://game.test/second", 200, "");
    auto screen = std::make_unique<HttpRequestOwner>();
    auto first = makeRequest("http://game.test/first", "first");
    auto second = makeRequest("http://game.test/second", "second");
    // Destroying the owner cancels `second`, which is due in the same frame, so the client has to
    // look at each answer again just before calling back.
    first->setResponseCallback([&screen](engine::HttpClient*, engine::HttpResponse*) { screen.reset(); });
    screen->send(first);
    screen->send(second);
    // Both must be ready before the step; otherwise they would not share a frame and the case
    // would not arise.
    ASSERT_EQ(HttpClient::getInstance()->getReadyCount(), 2u);
    step();
    EXPECT_EQ(screen, nullptr);
    EXPECT_EQ(countTag("second"), 0u);
    EXPECT_FALSE(second->isInFlight());
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
}

}  // namespace
