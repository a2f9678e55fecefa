/*
 * Runs one HTTP exchange after another over a TCP socket through asio callbacks: post writes a
 * form request, and its write handler starts the read that ends in done. Request, response, read
 * buffer and send time are members shared by these steps, so the next post must wait until done
 * has been called. The pending socket operations hold the object through shared_from_this, so a
 * shared_ptr must own it before open or post is called.
 */
#include "bench/server/LoadConnection.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

namespace bench
{
namespace asio = boost::asio;
namespace http = boost::beast::http;
using boost::system::error_code;

LoadConnection::LoadConnection(asio::io_context& io, asio::ip::tcp::endpoint server)
    : _socket(io), _server(server)
{
}

void LoadConnection::open(std::function<void(bool ok)> done)
{
    _socket.async_connect(_server,
                          [self = shared_from_this(), done = std::move(done)](error_code ec)
                          {
                              // Without no_delay, small writes could wait for earlier data to be
                              // acknowledged and distort the latency. The call writes its result
                              // into ec, so a failure here also reports false.
                              if (!ec)
                                  self->_socket.set_option(asio::ip::tcp::no_delay(true), ec);
                              done(!ec);
                          });
}

void LoadConnection::post(const std::string& path, const std::string& body, const std::string& token,
                          const std::string& deviceKey, Done done)
{
    // A fresh request drops the headers of the previous one, such as a token that this call does
    // not give.
    _request = {http::verb::post, path, 11};
    _request.set(http::field::host, "duel");
    _request.set(http::field::content_type, "application/x-www-form-urlencoded");
    if (!token.empty())
        _request.set("X-Duel-Token", token);
    if (!deviceKey.empty())
        _request.set("X-Duel-Device", deviceKey);
    _request.body() = body;
    // Sets Content-Length from the body, so it must follow the assignment of the body.
    _request.prepare_payload();
    _sent = std::chrono::steady_clock::now();
    http::async_write(
        _socket, _request,
        [self = shared_from_this(), done = std::move(done)](error_code ec, size_t) mutable
        {
            if (ec)
                return done(false, "", 0);
            // The read must start from an empty message, while _buffer stays because it may hold
            // bytes already received beyond the last answer.
            self->_response = {};
            http::async_read(self->_socket, self->_buffer, self->_response,
                             [self, done = std::move(done)](error_code ec, size_t)
                             {
                                 auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                                                   std::chrono::steady_clock::now() - self->_sent)
                                                   .count();
                                 bool ok = !ec && self->_response.result_int() == 200;
                                 done(ok, self->_response.body(), micros);
                             });
        });
}

void LoadConnection::later(int ms, std::function<void()> fn)
{
    auto timer = std::make_shared<asio::steady_timer>(_socket.get_executor(), std::chrono::milliseconds(ms));
    // The handler owns the timer, whose destruction would otherwise cancel the wait as soon as
    // this method returns.
    timer->async_wait([timer, fn = std::move(fn)](error_code) { fn(); });
}
}  // namespace bench
