/*
 * Accepts connections on the first of several event loops and spreads them over all loops, each
 * run by one thread. An accepted socket passes the counter in admit() and then either becomes an
 * HttpConnection or is refused. The same loops carry the service's timers through after(). The
 * order of calls is bind(), then run(), which blocks until stop(); the object may be destroyed
 * only once run() has returned.
 */
#include "server/HttpFront.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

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
    // The limits are copied, and counter and shared are given the member and not the parameter,
    // which need not outlive this constructor.
    Impl(DuelService& service, const HttpLimits& limits, int threads)
        : limits(limits),
          counter(this->limits),
          shared{service, this->limits, counter, std::make_shared<HttpConnection::Gate>()},
          loops(threads > 0 ? threads : 1),
          acceptor(loops.front().io),
          retry(loops.front().io)
    {
    }

    // Each connection stays on one loop (one thread), so its handlers never cross threads.
    void accept()
    {
        // Takes the loops in turn: with three loops the numbers 0, 1, 2, 3 give loops 0, 1, 2, 0.
        // after() draws from the same number, so connections alone need not be spread evenly.
        Loop& loop = loops[nextLoop++ % loops.size()];
        acceptor.async_accept(loop.io,
                              [this](error_code ec, tcp::socket socket)
                              {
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
        // The exchange makes the message appear once in the front's life, however often accepting
        // fails.
        if (!pausedOnce.exchange(true))
            log("cannot accept connections: %s; trying again", ec.message().c_str());
        retry.expires_after(std::chrono::milliseconds(50));
        retry.async_wait([this](error_code wait) { if (!wait) accept(); });
    }

    void admit(tcp::socket socket)
    {
        error_code ec;
        tcp::endpoint peer = socket.remote_endpoint(ec);
        // The client is already gone. The socket closes on return, and as the counter has not been
        // asked yet there is no place to give back.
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
        // From here the connection owns the admitted place and returns it in its destructor.
        auto connection = std::make_shared<HttpConnection>(std::move(socket), shared, address);
        connection->begin();
    }

    struct Loop
    {
        // The work guard keeps run() from returning while a loop has no connection or timer, as at
        // the start.
        Loop() : work(asio::make_work_guard(io)) {}
        // The hint 1 tells Asio that a single thread runs this loop.
        asio::io_context io{1};
        asio::executor_work_guard<asio::io_context::executor_type> work;
    };

    HttpLimits limits;
    ConnectionCounter counter;
    HttpConnection::Shared shared;
    std::atomic<bool> pausedOnce{false};
    std::atomic<bool> stopped{false};
    std::atomic<size_t> nextLoop{0};
    // The I/O objects last: destroying them ends every connection while the members above still exist.
    std::vector<Loop> loops;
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
    // Reads a numeric address and looks up no names, so "localhost" gives -1.
    asio::ip::address address = asio::ip::make_address(host, ec);
    if (ec)
        return -1;
    tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    tcp::acceptor& acceptor = _impl->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    // Lets a restarted server bind its port again while old connections are still winding down.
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
    // A front stopped before it ran counts as a normal end and gives true; one whose acceptor was
    // never opened gives false.
    if (_impl->stopped || !_impl->acceptor.is_open())
        return _impl->stopped;
    _impl->accept();
    std::vector<std::thread> threads;
    // The calling thread runs the first loop itself, so four loops need three more threads. A
    // stop() that comes before a loop runs is not lost: a stopped loop returns from run() at once.
    for (size_t i = 1; i < _impl->loops.size(); ++i)
        threads.emplace_back([this, i] { _impl->loops[i].io.run(); });
    _impl->loops.front().io.run();
    for (std::thread& thread : threads)
        thread.join();
    return true;
}

void HttpFront::stop()
{
    _impl->stopped = true;
    for (Impl::Loop& loop : _impl->loops)
        loop.io.stop();
}

void HttpFront::after(int64_t ms, std::function<void()> fn)
{
    Impl::Loop& loop = _impl->loops[_impl->nextLoop++ % _impl->loops.size()];
    // The handler holds the timer, which would otherwise be destroyed on return and cancel its own
    // wait. If the loops end first, fn is dropped without being called.
    auto timer = std::make_shared<asio::steady_timer>(loop.io, std::chrono::milliseconds(ms));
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
