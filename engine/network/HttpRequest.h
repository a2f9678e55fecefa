#pragma once
// One HTTP exchange to make: address, method, body, headers, a tag for logs and the function that
// receives the answer. A request is not changed while it is in flight (a worker thread reads it);
// once answered it may be changed and sent again.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine
{
class HttpClient;
class HttpResponse;

class HttpRequest : public Ref
{
public:
    enum class Type
    {
        GET,
        POST,
    };
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    // An autoreleased GET request with no address.
    static HttpRequest* create();

    // Used as given: callers build it from configuration.
    void setUrl(std::string url);
    const std::string& getUrl() const { return _url; }
    void setRequestType(Type type);
    Type getRequestType() const { return _type; }
    // The body of a POST, e.g. a form "a=1&b=2" (sent as application/x-www-form-urlencoded unless a
    // "Content-Type" header says otherwise).
    void setRequestData(std::string data);
    void setRequestData(const char* data, size_t size) { setRequestData(std::string(data, size)); }
    const std::string& getRequestData() const { return _data; }
    // Whole header lines, "Name: value".
    void setHeaders(std::vector<std::string> headers);
    const std::vector<std::string>& getHeaders() const { return _headers; }
    void setTag(std::string tag);
    const std::string& getTag() const { return _tag; }
    void setResponseCallback(Callback callback);
    const Callback& getResponseCallback() const { return _callback; }

    // Sent and not yet answered.
    bool isInFlight() const { return _inFlight; }

private:
    friend class HttpClient;
    HttpRequest() = default;

    std::string _url;
    Type _type = Type::GET;
    std::string _data;
    std::vector<std::string> _headers;
    std::string _tag;
    Callback _callback;
    bool _inFlight = false;
};

}  // namespace engine
