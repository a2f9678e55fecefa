/*
 * Answers each HTTP request on a free loopback port with the same text, running one io_context per
 * thread. runBareServer owns the loops, the acceptor and the text; accept hands each new socket to
 * the next loop, and a BareSession then alternates read and write on it until an error. Handlers
 * and sessions refer to those locals, which stay alive because the work guards keep the loops
 * running.
 */
#include "bench/server/BareServer.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace bench
{
namespace
{
namespace asio = boost::asio;
namespace http = boost::beast::http;
using boost::system::error_code;
using tcp = asio::ip::tcp;

// The textbook asynchronous Beast session: read a request, write the fixed answer, again.
class BareSession : public std::enable_shared_from_this<BareSession>
{
public:
    BareSession(tcp::socket socket, const std::string& answer) : _socket(std::move(socket)), _answer(answer) {}

    void read()
    {
        _request = {};
        http::async_read(_socket, _buffer, _request,
                         [self = shared_from_this()](error_code ec, size_t)
                         {
                             // On an error or a closed connection nothing new is started, so the
                             // last shared pointer goes and the socket closes with it.
                             if (!ec)
                                 self->write();
                         });
    }

private:
    void write()
    {
        _response = {http::status::ok, _request.version()};
        _response.set(http::field::content_type, "application/json");
        _response.body() = _answer;
        _response.keep_alive(_request.keep_alive());
        _response.prepare_payload();
        http::async_write(_socket, _response,
                          [self = shared_from_this()](error_code ec, size_t)
                          {
                              if (!ec)
                                  self->read();
                          });
    }

    tcp::socket _socket;
    const std::string& _answer;
    // Kept between reads, since it may already hold the first bytes of the next request.
    boost::beast::flat_buffer _buffer;
    http::request<http::string_body> _request;
    http::response<http::string_body> _response;
};

// One loop per thread, connections dealt out in turn: the threading of the duel server's front.
struct Loop
{
    Loop() : work(asio::make_work_guard(io)) {}
    asio::io_context io{1};
    asio::executor_work_guard<asio::io_context::executor_type> work;
};

// With 4 loops, connections 0 to 5 go to loops 0, 1, 2, 3, 0, 1; a failed accept also uses up a
// turn.
void accept(tcp::acceptor& acceptor, std::vector<Loop>& loops, size_t next, const std::string& answer)
{
    asio::io_context& io = loops[next % loops.size()].io;
    acceptor.async_accept(io,
                          [&acceptor, &loops, &io, next, &answer](error_code ec, tcp::socket socket)
                          {
                              if (!ec)
                              {
                                  socket.set_option(tcp::no_delay(true), ec);
                                  auto session = std::make_shared<BareSession>(std::move(socket), answer);
                                  // This handler runs on the acceptor's loop, the first one.
                                  // Posting moves the first read to the socket's own loop, so a
                                  // session's handlers stay on one thread and need no lock.
                                  asio::post(io, [session] { session->read(); });
                              }
                              accept(acceptor, loops, next + 1, answer);
                          });
}
}  // namespace

int runBareServer(int threads, std::string answer)
{
    std::vector<Loop> loops(static_cast<size_t>(threads > 0 ? threads : 1));
    tcp::acceptor acceptor(loops.front().io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    acceptor.listen(asio::socket_base::max_listen_connections);
    std::printf("listening on http://127.0.0.1:%d/\n", acceptor.local_endpoint().port());
    // Output to a pipe is buffered, so a parent process waiting for this line would not see it
    // without the flush.
    std::fflush(stdout);
    accept(acceptor, loops, 0, answer);
    std::vector<std::thread> pool;
    // The calling thread runs loop 0 itself, so 4 loops need 3 more threads.
    for (size_t i = 1; i < loops.size(); ++i)
        pool.emplace_back([&loops, i] { loops[i].io.run(); });
    loops.front().io.run();
    for (std::thread& thread : pool)
        thread.join();
    return 0;
}
}  // namespace bench
