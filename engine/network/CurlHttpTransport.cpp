/*
 * Runs one blocking HTTP exchange per perform() call and returns its outcome as an HttpResult. The
 * callbacks run inside curl_easy_perform() and reach the result and the cancel flag through an
 * Exchange on the caller's stack. Each call has its own handle and Exchange, so calls on different
 * threads share no transfer state.
 */
#include "engine/network/CurlHttpTransport.h"

#include <curl/curl.h>

#include <mutex>

#include "engine/network/HttpRequest.h"

namespace engine
{

namespace
{
// The user pointer of the curl callbacks. It points at locals and arguments of perform(), so it is
// valid only during that call.
struct Exchange
{
    HttpResult* result = nullptr;
    const std::atomic<bool>* cancel = nullptr;
    bool tooLarge = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* exchange = static_cast<Exchange*>(user);
    size_t bytes = size * count;
    // Checked before appending, since libcurl delivers a body in pieces: exactly 16777216 bytes
    // are accepted, one more ends the transfer.
    if (exchange->result->body.size() + bytes > CurlHttpTransport::kMaxBodyBytes)
    {
        exchange->tooLarge = true;
        return 0;  // ends the transfer with CURLE_WRITE_ERROR
    }
    exchange->result->body.append(data, bytes);
    return bytes;
}

// libcurl passes one whole header line per call, not null-terminated, the status line included.
// Line ends are cut off, and the blank line closing the headers is skipped.
size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* exchange = static_cast<Exchange*>(user);
    size_t bytes = size * count;
    std::string line(data, bytes);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (!line.empty())
        exchange->result->headers.push_back(std::move(line));
    return bytes;
}

// libcurl calls this repeatedly during a transfer, and a nonzero return aborts it. A cancel
// therefore takes effect at the next call, not at once.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Exchange*>(user)->cancel->load() ? 1 : 0;
}

long milliseconds(double seconds)
{
    // Rounds to the nearest millisecond: 0.0126 s gives 13. Zero and negative times become 1,
    // because libcurl reads 0 as its default connect timeout or as no total limit.
    return seconds <= 0.0 ? 1L : static_cast<long>(seconds * 1000.0 + 0.5);
}

void restrictProtocols(CURL* curl)
{
#if LIBCURL_VERSION_NUM >= 0x075500
    // The string options replace the bit masks that newer libcurl versions deprecate; both
    // branches allow the same two protocols.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
}
}  // namespace

CurlHttpTransport::CurlHttpTransport()
{
    // Not thread-safe; the client makes its transport on the main thread before any worker starts.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpResult CurlHttpTransport::perform(const HttpRequest& request, const HttpTimeouts& timeouts,
                                      const std::atomic<bool>& cancel)
{
    HttpResult result;
    CURL* curl = curl_easy_init();
    if (!curl)
        return HttpResult::failure("cannot start a transfer");
    Exchange exchange{&result, &cancel};
    // Starts empty, so that a failure for which libcurl writes no text can be recognised below.
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;
    for (const auto& header : request.getHeaders())
        headers = curl_slist_append(headers, header.c_str());
    // curl would otherwise wait for a "100 Continue" before sending a larger body.
    if (request.getRequestType() == HttpRequest::Type::POST)
        headers = curl_slist_append(headers, "Expect:");

    curl_easy_setopt(curl, CURLOPT_URL, request.getUrl().c_str());
    restrictProtocols(curl);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // required with several threads
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(timeouts.connect));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, milliseconds(timeouts.total));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &exchange);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &exchange);
    if (headers)
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.getRequestType() == HttpRequest::Type::POST)
    {
        const std::string& data = request.getRequestData();
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // With an explicit size the data may contain zero bytes; libcurl would otherwise measure
        // it as a C string.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(data.size()));
        // libcurl keeps only the pointer, so the request data must stay unchanged until the
        // transfer returns.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, data.data());
    }
    else
    {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }

    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    // The status stays 0 when no answer arrived. An answer such as 404 still counts as
    // transportOk, which speaks only of the transfer.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    result.status = status;
    result.transportOk = code == CURLE_OK;
    if (!result.transportOk)
    {
        if (exchange.tooLarge)
            result.error = "answer larger than " + std::to_string(kMaxBodyBytes) + " bytes";
        else if (code == CURLE_ABORTED_BY_CALLBACK)
            result.error = "cancelled";
        else
            result.error = errorText[0] ? errorText : curl_easy_strerror(code);
    }
    // libcurl does not copy the header list, so it is freed only after the transfer.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

}  // namespace engine
