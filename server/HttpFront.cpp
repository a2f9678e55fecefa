#include "server/HttpFront.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "server/Answer.h"
#include "server/DuelService.h"
#include "server/Log.h"

namespace duel
{
namespace
{
constexpr const char* kPaths[] = {"/login.php",     "/findopponent.php",  "/synchronize.php",
                                  "/statistic.php", "/loadingreport.php", "/gamefinish.php",
                                  "/file.php"};

constexpr int kBacklog = 1024;

std::string singleHeader(const httplib::Request& request, const char* name)
{
    return request.get_header_value_count(name) == 1 ? request.get_header_value(name) : std::string();
}

std::string pattern(const std::string& path)
{
    std::string escaped;
    for (char c : path)
    {
        if (c == '.')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}
}  // namespace

struct HttpFront::Impl
{
    Impl(DuelService& service) : service(service) {}

    void serve(const std::string& path, const httplib::Request& request, httplib::Response& response,
               const httplib::ContentReader& reader)
    {
        size_t cap = service.limits().maxBodyBytes;
        std::string body;
        bool tooLarge = request.has_header("Content-Length") &&
                        request.get_header_value<uint64_t>("Content-Length") > cap;
        if (!tooLarge)
        {
            bool read = reader(
                [&](const char* data, size_t length)
                {
                    tooLarge = body.size() + length > cap;
                    if (!tooLarge)
                        body.append(data, length);
                    return !tooLarge;
                });
            if (!read && !tooLarge)
                return refuseUnread(path, request, response, "bad_form");
        }
        if (tooLarge)
            return refuseUnread(path, request, response, "body_too_large");
        Credentials credentials{singleHeader(request, "X-Duel-Token"),
                                singleHeader(request, "X-Duel-Device")};
        response.status = 200;
        response.set_content(service.handle(path, body, credentials), "application/json");
    }

    // A body that was not read to its end leaves the connection unusable: the answer closes it.
    void refuseUnread(const std::string& path, const httplib::Request& request, httplib::Response& response,
                      const char* code)
    {
        log("refused %s from %s: %s", path.c_str(), request.remote_addr.c_str(), code);
        response.status = 200;
        response.set_header("Connection", "close");
        response.set_content(Answer::refusal(code), "application/json");
    }

    DuelService& service;
    httplib::Server server;
    // stop() may come before run() has started listening: these let it wait for that or cancel it.
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> runEntered{false};
    std::atomic<bool> runExited{false};
    int listenSocket = -1;
};

HttpFront::HttpFront(DuelService& service, int threads) : _impl(std::make_unique<Impl>(service))
{
    httplib::Server& server = _impl->server;
    size_t count = threads > 0 ? static_cast<size_t>(threads) : 1;
    server.new_task_queue = [count] { return new httplib::ThreadPool(count); };
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    server.set_keep_alive_timeout(5);
    server.set_keep_alive_max_count(1000);
    server.set_tcp_nodelay(true);
    // The library listens with a backlog of 5, too short for a burst of new players: the socket is kept
    // so that bind() can lengthen it.
    Impl* impl = _impl.get();
    server.set_socket_options(
        [impl](int socket)
        {
            int yes = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
            impl->listenSocket = socket;
        });
    for (const char* path : kPaths)
    {
        std::string name = path;
        server.Post(pattern(name), [this, name](const httplib::Request& request, httplib::Response& response,
                                                const httplib::ContentReader& reader)
                    { _impl->serve(name, request, response, reader); });
    }
}

HttpFront::~HttpFront() = default;

int HttpFront::bind(const std::string& host, int port)
{
    int bound = port == 0 ? _impl->server.bind_to_any_port(host)
                          : (_impl->server.bind_to_port(host, port) ? port : -1);
    if (bound > 0 && _impl->listenSocket >= 0)
        ::listen(_impl->listenSocket, kBacklog);
    return bound;
}

bool HttpFront::run()
{
    _impl->runEntered = true;
    bool served = _impl->stopRequested || _impl->server.listen_after_bind();
    _impl->runExited = true;
    return served;
}

void HttpFront::stop()
{
    _impl->stopRequested = true;
    while (_impl->runEntered && !_impl->runExited && !_impl->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    _impl->server.stop();
}
}  // namespace duel
