#include "engine/network/HttpRequestOwner.h"

#include <atomic>

#include "engine/network/HttpClient.h"

namespace engine
{

static std::atomic<uint64_t> s_nextHandle{1};

HttpRequestOwner::HttpRequestOwner() : _handle(s_nextHandle++) {}

HttpRequestOwner::~HttpRequestOwner()
{
    cancelAll();
}

void HttpRequestOwner::send(HttpRequest* request)
{
    HttpClient::getInstance()->send(request, _handle);
}

size_t HttpRequestOwner::cancelAll()
{
    // No client, no requests: and none is made for asking.
    return HttpClient::hasInstance() ? HttpClient::getInstance()->cancel(_handle) : 0;
}

}  // namespace engine
