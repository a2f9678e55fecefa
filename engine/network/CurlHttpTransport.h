#pragma once
// HTTP and HTTPS through libcurl, one easy handle per exchange. No other protocol is allowed, also not
// through redirects (redirects are not followed; a 3xx is handed back as it is). Certificates are
// verified. An answer body is limited to kMaxBodyBytes.
#include "engine/network/HttpTransport.h"

namespace engine
{

class CurlHttpTransport : public HttpTransport
{
public:
    static constexpr size_t kMaxBodyBytes = 16 * 1024 * 1024;

    CurlHttpTransport();
    HttpResult perform(const HttpRequest& request, const HttpTimeouts& timeouts,
                       const std::atomic<bool>& cancel) override;
};

}  // namespace engine
