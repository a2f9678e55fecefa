/*
 * Gives HTTP client tests a fixture that builds requests, sends them through the shared client and
 * records what comes back. Each response callback copies its response into an Answer and appends
 * it to one vector, which the test then reads, so an answer stays readable after its response is
 * gone.
 */
#pragma once
// What a response callback saw, for the HTTP client tests.
#include <string>
#include <thread>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "tests/support/TestSupport.h"

namespace td::test
{

struct Answer
{
    bool succeed = false;
    bool answered = false;
    long status = 0;
    std::string body;
    std::string error;
    std::string tag;
    std::vector<std::string> headers;
    std::thread::id thread;
};

// Resets the HTTP client around each test, after the director.
class HttpTest : public EngineTest
{
protected:
    void TearDown() override
    {
        // The client is destroyed while `answers`, which the callbacks append to through the
        // captured fixture, still exists.
        engine::HttpClient::destroyInstance();
        EngineTest::TearDown();
    }

    // A request whose answer is appended to `answers`.
    engine::RefPtr<engine::HttpRequest> makeRequest(
        const std::string& url, const std::string& tag,
        engine::HttpRequest::Type type = engine::HttpRequest::Type::GET)
    {
        engine::RefPtr<engine::HttpRequest> request = engine::HttpRequest::create();
        request->setUrl(url);
        request->setTag(tag);
        request->setRequestType(type);
        request->setResponseCallback(
            [this](engine::HttpClient*, engine::HttpResponse* response)
            {
                // The braces fill Answer by position, so this list must keep the order of its
                // fields. The thread id is taken inside the callback, to be compared with
                // mainThread.
                answers.push_back({response->isSucceed(), response->isAnswered(), response->getResponseCode(),
                                   response->getResponseData(), response->getErrorBuffer(),
                                   response->getHttpRequest()->getTag(), response->getResponseHeaders(),
                                   std::this_thread::get_id()});
            });
        return request;
    }
    void send(engine::HttpRequest* request) { engine::HttpClient::getInstance()->send(request); }
    size_t countTag(const std::string& tag) const
    {
        size_t n = 0;
        // The comparison adds 0 or 1: tags a, b, a count 2 for a.
        for (const auto& answer : answers)
            n += answer.tag == tag;
        return n;
    }

    std::vector<Answer> answers;
    const std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace td::test
