#pragma once
// One kept-alive HTTP/1.1 connection of the load generator: one request at a time, its latency measured.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace bench
{
class LoadConnection : public std::enable_shared_from_this<LoadConnection>
{
public:
    // ok: an answer with status 200 came; body: its text; micros: from sending to the whole answer.
    using Done = std::function<void(bool ok, const std::string& body, int64_t micros)>;

    LoadConnection(boost::asio::io_context& io, boost::asio::ip::tcp::endpoint server);

    void open(std::function<void(bool ok)> done);
    void post(const std::string& path, const std::string& body, const std::string& token,
              const std::string& deviceKey, Done done);
    // Runs fn on this connection's executor after ms milliseconds.
    void later(int ms, std::function<void()> fn);

private:
    boost::asio::ip::tcp::socket _socket;
    boost::asio::ip::tcp::endpoint _server;
    boost::beast::flat_buffer _buffer;
    boost::beast::http::request<boost::beast::http::string_body> _request;
    boost::beast::http::response<boost::beast::http::string_body> _response;
    std::chrono::steady_clock::time_point _sent;
};
}  // namespace bench
