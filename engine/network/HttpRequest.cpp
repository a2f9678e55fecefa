#include "engine/network/HttpRequest.h"

#include <utility>

#include "engine/base/Assert.h"

namespace engine
{

HttpRequest* HttpRequest::create()
{
    HttpRequest* request = new HttpRequest();
    return autoreleasedOrNull(request, true);
}

void HttpRequest::setUrl(std::string url)
{
    TD_ASSERT(!_inFlight);
    _url = std::move(url);
}

void HttpRequest::setRequestType(Type type)
{
    TD_ASSERT(!_inFlight);
    _type = type;
}

void HttpRequest::setRequestData(std::string data)
{
    TD_ASSERT(!_inFlight);
    _data = std::move(data);
}

void HttpRequest::setHeaders(std::vector<std::string> headers)
{
    TD_ASSERT(!_inFlight);
    _headers = std::move(headers);
}

void HttpRequest::setTag(std::string tag)
{
    TD_ASSERT(!_inFlight);
    _tag = std::move(tag);
}

void HttpRequest::setResponseCallback(Callback callback)
{
    TD_ASSERT(!_inFlight);
    _callback = std::move(callback);
}

}  // namespace engine
