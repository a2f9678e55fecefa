#include "server/HttpFront.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <atomic>
#include <thread>
#include <vector>

#include "server/ConnectionCounter.h"
#include "server/DuelService.h"
#include "server/HttpConnection.h"
#include "server/Log.h"

namespace duel
{
namespace asio = boost::asio;
using boost::system::error_code;
using tcp = asio::ip::tcp;

struct HttpFront::Impl
{
    Impl(DuelService& service, const HttpLimits& limits, int threads)
        : limits(limits),
          counter(this->limits),
          shared{service, this->limits, counter, std::make_shared<HttpConnection::Gate>()},
          threads(threads > 0 ? threads : 1),
          work(asio::make_work_guard(io)),
          acceptor(io),
          retry(io)
    {
    }

    void accept()
    {
        acceptor.async_accept(asio::make_strand(io),
                              [this](error_code ec, auto stranded)
                              {
                                  tcp::socket socket(std::move(stranded));
                                  if (ec == asio::error::operation_aborted || !acceptor.is_open())
                                      return;
                                  if (ec)
                                      return pause(ec);
                                  admit(std::move(socket));
                                  accept();
                              });
    }

    // Out of descriptors (or another passing fault): accepting waits a little instead of spinning.
    void pause(error_code ec)
    {
        if (!pausedOnce.exchange(true))
            log("cannot accept connections: %s; trying again", ec.message().c_str());
        retry.expires_after(std::chrono::milliseconds(50));
        retry.async_wait([this](error_code wait) { if (!wait) accept(); });
    }

    void admit(tcp::socket socket)
    {
        error_code ec;
        tcp::endpoint peer = socket.remote_endpoint(ec);
        if (ec)
            return;
        std::string address = peer.address().to_string();
        switch (counter.open(address))
        {
            case ConnectionCounter::Admission::tooMany:
                return HttpConnection::refuse(std::move(socket), address, "too_many_connections");
            case ConnectionCounter::Admission::tooManyFromAddress:
                return HttpConnection::refuse(std::move(socket), address, "too_many_from_address");
            case ConnectionCounter::Admission::admitted:
                break;
        }
        std::make_shared<HttpConnection>(std::move(socket), shared, address)->start();
    }

    HttpLimits limits;
    ConnectionCounter counter;
    HttpConnection::Shared shared;
    int threads;
    std::atomic<bool> pausedOnce{false};
    std::atomic<bool> stopped{false};
    // The I/O objects last: destroying them ends every connection while the members above still exist.
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work;
    tcp::acceptor acceptor;
    asio::steady_timer retry;
};

HttpFront::HttpFront(DuelService& service, const HttpLimits& limits, int threads)
    : _impl(std::make_unique<Impl>(service, limits, threads))
{
    service.setTimers(this);
}

HttpFront::~HttpFront()
{
    stop();
    // Answers still to come (storage threads, waiting answers) find the gate closed.
    _impl->shared.gate->close();
    _impl->shared.service.setTimers(nullptr);
    _impl->shared.service.releaseWaiting();
}

int HttpFront::bind(const std::string& host, int port)
{
    error_code ec;
    asio::ip::address address = asio::ip::make_address(host, ec);
    if (ec)
        return -1;
    tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    tcp::acceptor& acceptor = _impl->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    if (!ec)
        acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec)
        acceptor.bind(endpoint, ec);
    if (!ec)
        acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec)
    {
        log("cannot listen on %s:%d: %s", host.c_str(), port, ec.message().c_str());
        return -1;
    }
    return acceptor.local_endpoint().port();
}

bool HttpFront::run()
{
    if (_impl->stopped || !_impl->acceptor.is_open())
        return _impl->stopped;
    _impl->accept();
    std::vector<std::thread> threads;
    for (int i = 1; i < _impl->threads; ++i)
        threads.emplace_back([this] { _impl->io.run(); });
    _impl->io.run();
    for (std::thread& thread : threads)
        thread.join();
    return true;
}

void HttpFront::stop()
{
    _impl->stopped = true;
    _impl->io.stop();
}

void HttpFront::after(int64_t ms, std::function<void()> fn)
{
    auto timer = std::make_shared<asio::steady_timer>(_impl->io, std::chrono::milliseconds(ms));
    timer->async_wait(
        [timer, fn = std::move(fn)](error_code ec)
        {
            if (!ec)
                fn();
        });
}

int64_t HttpFront::openConnections()
{
    return _impl->counter.openCount();
}
}  // namespace duel
