#pragma once
// The answer to an HttpRequest as its callback sees it. The status and the body are given whatever
// the outcome (an error page's body too).
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpTransport.h"

namespace engine
{

class HttpResponse : public Ref
{
public:
    // Autoreleased.
    static HttpResponse* create(HttpRequest* request, HttpResult result);

    HttpRequest* getHttpRequest() const { return _request.get(); }
    // The answer arrived completely and its status is 2xx.
    bool isSucceed() const { return _result.transportOk && _result.status >= 200 && _result.status < 300; }
    // Whether an answer arrived at all (any status).
    bool isAnswered() const { return _result.transportOk; }
    // 0 when no answer began.
    long getResponseCode() const { return _result.status; }
    const std::string& getResponseData() const { return _result.body; }
    const std::vector<std::string>& getResponseHeaders() const { return _result.headers; }
    // Why the exchange failed ("HTTP 500" for an unsuccessful status); empty on success.
    const std::string& getErrorBuffer() const { return _result.error; }

private:
    HttpResponse(HttpRequest* request, HttpResult result);

    RefPtr<HttpRequest> _request;
    HttpResult _result;
};

}  // namespace engine
