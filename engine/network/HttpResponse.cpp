#include "engine/network/HttpResponse.h"

#include <utility>

namespace engine
{

HttpResponse* HttpResponse::create(HttpRequest* request, HttpResult result)
{
    HttpResponse* response = new HttpResponse(request, std::move(result));
    return autoreleasedOrNull(response, true);
}

HttpResponse::HttpResponse(HttpRequest* request, HttpResult result)
    : _request(request), _result(std::move(result))
{
    if (_result.transportOk && !isSucceed() && _result.error.empty())
        _result.error = "HTTP " + std::to_string(_result.status);
}

}  // namespace engine
