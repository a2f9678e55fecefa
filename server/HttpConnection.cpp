/*
 * Runs a connection as a chain of asynchronous steps: a header is read and checked, then the body,
 * then the service is asked and its answer written. After that a kept-alive connection goes back
 * to awaitRequest() and a closing one goes on to linger(). One timer is re-armed as the stages
 * change, and _closing tells handlers that arrive late to leave the request alone. Pending socket
 * and timer handlers hold a shared pointer to the connection, so it lives until the last of them
 * is gone, and its destructor then gives its place back to the counter.
 */
#include "server/HttpConnection.h"

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/read.hpp>

#include "server/Answer.h"
#include "server/DuelService.h"
#include "server/HttpRequestReader.h"
#include "server/Log.h"
#include "server/RequestParser.h"

namespace duel
{
namespace asio = boost::asio;
namespace http = boost::beast::http;
using boost::beast::error_code;

namespace
{
const char* reasonOf(int status)
{
    switch (status)
    {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 411: return "Length Required";
        case 431: return "Request Header Fields Too Large";
        case 503: return "Service Unavailable";
    }
    return "Error";
}

// Content-Length is the byte count of the body, which lets a client find the end of an answer on a
// connection that stays open: the body "{}" gives 2.
std::string responseText(int status, const std::string& body, bool close)
{
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " + reasonOf(status) +
                       "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                       (close ? "\r\nConnection: close\r\n\r\n" : "\r\n\r\n");
    return text + body;
}
}  // namespace

// The address must already be admitted by the counter, since the destructor closes it there. The
// buffer may grow 4096 bytes past the header limit, so 8192 gives a cap of 12288.
HttpConnection::HttpConnection(asio::ip::tcp::socket socket, Shared& shared, std::string address)
    : _socket(std::move(socket)),
      _timer(_socket.get_executor()),
      _shared(shared),
      _address(std::move(address)),
      _buffer(shared.limits.maxHeaderBytes + 4096)
{
}

HttpConnection::~HttpConnection()
{
    // Still set when the connection ended before onBody() could release it, as after a body
    // timeout, where onBody() returns early on _closing.
    if (_reservedBody)
        _shared.counter.releaseBody(_reservedBody);
    _shared.counter.close(_address);
}

void HttpConnection::refuse(asio::ip::tcp::socket socket, const std::string& address, const char* code)
{
    log("refused connection from %s: %s", address.c_str(), code);
    // The text and the socket must outlive this call, so the write's handler shares ownership of
    // both until the write has ended.
    auto text = std::make_shared<std::string>(responseText(503, Answer::refusal(code), true));
    auto owned = std::make_shared<asio::ip::tcp::socket>(std::move(socket));
    asio::async_write(*owned, asio::buffer(*text),
                      [owned, text](error_code, size_t)
                      {
                          error_code ignored;
                          owned->shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
                          owned->close(ignored);
                      });
}

void HttpConnection::begin()
{
    // The caller runs on the accepting loop while the socket may belong to another one, so the
    // first step is posted there. This needs a shared pointer to exist already and so cannot be
    // done in the constructor.
    asio::post(_socket.get_executor(), [self = shared_from_this()] { self->start(); });
}

void HttpConnection::start()
{
    error_code ignored;
    // Sends small answers at once instead of letting TCP hold them back to merge with later data.
    _socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    awaitRequest();
}

void HttpConnection::arm(Stage stage, int64_t ms)
{
    _stage = stage;
    // Re-arming cancels the earlier wait, but a handler already queued still arrives without an
    // error. Its number gives it away: if it was armed as 4 and _deadline is now 5, it does
    // nothing.
    unsigned mine = ++_deadline;
    _timer.expires_after(std::chrono::milliseconds(ms));
    _timer.async_wait(
        [self = shared_from_this(), mine, stage](error_code ec)
        {
            if (!ec && mine == self->_deadline && !self->_closing)
                self->onDeadline(stage);
        });
}

void HttpConnection::onDeadline(Stage stage)
{
    switch (stage)
    {
        case Stage::idle:
            return shut();
        case Stage::header:
            // Cancelling only queues the read's handler. fail() sets _closing before that handler
            // can run, so onHeader() or onBody() returns without a second answer.
            cancelRead();
            return fail(408, "header_timeout",
                        "header not complete within " + std::to_string(_shared.limits.headerTimeoutMs) + " ms");
        case Stage::body:
            cancelRead();
            return fail(408, "body_timeout",
                        "body not complete within " + std::to_string(_shared.limits.bodyTimeoutMs) + " ms");
        case Stage::serving:
            log("connection from %s: no answer within %lld ms, closed", _address.c_str(),
                static_cast<long long>(_shared.limits.serveTimeoutMs));
            // The service may still answer later; send() then finds _closing set and drops the
            // answer.
            return shut();
        case Stage::writing:
            return shut();
    }
}

void HttpConnection::cancelRead()
{
    // The pending read ends (its handler sees the connection closing), so that the refusal can linger.
    error_code ignored;
    _socket.cancel(ignored);
}

void HttpConnection::awaitRequest()
{
    // A parser serves a single message, so each request gets a fresh reader with its counts at
    // zero.
    _reader = std::make_unique<HttpRequestReader>(_shared.limits.maxHeaderBytes, _shared.limits.maxHeaderCount,
                                                  _shared.limits.maxBodyBytes);
    // The first request must come within the header time; later ones may idle first.
    if (_firstRequest || _buffer.size() > 0)
    {
        _firstRequest = false;
        return readHeader();
    }
    arm(Stage::idle, _shared.limits.idleTimeoutMs);
    // Waits for readability without reading, so the header time starts when the next request's
    // first bytes arrive and not while the connection idles.
    _socket.async_wait(asio::ip::tcp::socket::wait_read,
                       [self = shared_from_this()](error_code ec)
                       {
                           if (ec || self->_closing)
                               return self->shut();
                           self->readHeader();
                       });
}

void HttpConnection::readHeader()
{
    arm(Stage::header, _shared.limits.headerTimeoutMs);
    http::async_read_header(_socket, _buffer, *_reader,
                            [self = shared_from_this()](error_code ec, size_t) { self->onHeader(ec); });
}

void HttpConnection::onHeader(error_code ec)
{
    if (_closing)
        return;
    // The client left before sending anything of a request, which is a normal end and gets no
    // answer. An end in the middle of a header is a different error and falls through to bad_http.
    if (ec == http::error::end_of_stream || ec == asio::error::eof || ec == asio::error::connection_reset)
        return shut();
    // The reader reports too many fields with the same error as too many bytes; its tooManyFields
    // flag tells the two apart.
    if (ec == http::error::header_limit || ec == http::error::buffer_overflow)
        return _reader->tooManyFields
                   ? fail(431, "too_many_headers",
                          "more than " + std::to_string(_shared.limits.maxHeaderCount) + " header fields")
                   : fail(431, "headers_too_large",
                          "header over " + std::to_string(_shared.limits.maxHeaderBytes) + " bytes");
    if (ec == http::error::bad_content_length)
        return fail(400, "bad_content_length", "Content-Length conflicting or malformed");
    // Found from the declared length before the body is read. The status is 200 because the client
    // takes other statuses as a lost connection and would not see the code.
    if (ec == http::error::body_limit)
        return fail(200, "body_too_large", "body over " + std::to_string(_shared.limits.maxBodyBytes) + " bytes");
    if (ec)
        return fail(400, "bad_http", "not a well-formed HTTP request (" + ec.message() + ")");
    if (refusedHeader())
        return;
    readBody();
}

// The checks on a complete header; true when the request was refused.
bool HttpConnection::refusedHeader()
{
    const HttpRequestReader& r = *_reader;
    if (r.contentLengthCount > 1)
        return fail(400, "bad_content_length", "more than one Content-Length"), true;
    // Without a declared length there is nothing to reserve from the shared body budget below.
    if (r.transferCoding)
        return fail(411, "length_required", "a transfer coding instead of Content-Length"), true;
    // HTTP/1.0 (version 10) may leave Host out, but two Host fields are refused in either version.
    if ((r.version >= 11 && r.hostCount == 0) || r.hostCount > 1)
        return fail(400, "bad_host", "HTTP/1.1 needs exactly one Host"), true;
    // Checked before the method, so a GET on an unknown path gets 404 and not 405. Its body is
    // still read, so that a kept-alive connection stands at the start of the next request.
    if (!RequestParser::isKnownPath(r.target))
        return false;  // answered 404 once read
    if (r.method != http::verb::post)
        return fail(405, "method_not_allowed", "only POST"), true;
    uint64_t length = r.content_length().value_or(0);
    // Comes last, so that no later refusal has to undo it. On failure _reservedBody stays 0 and
    // nothing is released for this request.
    if (!_shared.counter.reserveBody(length))
        return fail(503, "server_busy", "too many request bodies being read"), true;
    _reservedBody = length;
    return false;
}

void HttpConnection::readBody()
{
    // A request without a body is complete with its header, so there is nothing to read and no
    // body time to arm.
    if (_reader->is_done())
        return onBody({});
    if (_reader->expectContinue)
    {
        // Static because the buffer only points at the text, which must stay valid until the write
        // ends.
        static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        asio::async_write(_socket, asio::buffer(kContinue), [self = shared_from_this()](error_code, size_t) {});
    }
    arm(Stage::body, _shared.limits.bodyTimeoutMs);
    http::async_read(_socket, _buffer, *_reader, [self = shared_from_this()](error_code ec, size_t) { self->onBody(ec); });
}

void HttpConnection::onBody(error_code ec)
{
    if (_closing)
        return;
    if (_reservedBody)
    {
        // The budget covers bodies while they are being read, not while the service works on them.
        // Zeroing the field keeps the destructor from releasing them twice.
        _shared.counter.releaseBody(_reservedBody);
        _reservedBody = 0;
    }
    if (ec == http::error::body_limit)
        return fail(200, "body_too_large", "body over the cap");
    // The body broke off or the connection failed, so it is closed without an answer.
    if (ec)
        return shut();
    if (!RequestParser::isKnownPath(_reader->target))
        return send(404, Answer::refusal("unknown_request"), !_reader->keep_alive());
    serve();
}

void HttpConnection::serve()
{
    arm(Stage::serving, _shared.limits.serveTimeoutMs);
    Credentials credentials;
    // A header given twice is no header.
    if (_reader->tokens.size() == 1)
        credentials.token = _reader->tokens.front();
    if (_reader->deviceKeys.size() == 1)
        credentials.deviceKey = _reader->deviceKeys.front();
    credentials.address = _address;
    bool close = !_reader->keep_alive();
    // The service may hold the callback for long, so it gets a weak pointer. While the service
    // works, the wait armed above keeps the connection alive.
    std::weak_ptr<HttpConnection> weak = weak_from_this();
    std::shared_ptr<Gate> gate = _shared.gate;
    _shared.service.handle(_reader->target, _reader->body, credentials,
                           [weak, gate, close](std::string answer)
                           {
                               gate->pass(
                                   [&]
                                   {
                                       // The callback may run on another thread, so it touches
                                       // nothing but the executor and posts the send to the
                                       // connection's own loop. It does so inside the gate, which
                                       // keeps the loop from being destroyed meanwhile.
                                       if (auto self = weak.lock())
                                           asio::post(self->_socket.get_executor(),
                                                      [self, close, answer = std::move(answer)]
                                                      { self->send(200, answer, close); });
                                   });
                           });
}

void HttpConnection::send(int status, const std::string& body, bool close)
{
    if (_closing)
        return;
    // Set before the write starts, so that handlers arriving during a closing answer already see
    // it.
    _closing = close;
    arm(Stage::writing, _shared.limits.writeTimeoutMs);
    // Kept in a member because the write reads from it after this method has returned.
    _out = responseText(status, body, close);
    asio::async_write(_socket, asio::buffer(_out),
                      [self = shared_from_this(), close](error_code ec, size_t)
                      {
                          if (ec)
                              return self->shut();
                          if (close)
                              return self->linger();
                          self->awaitRequest();
                      });
}

void HttpConnection::linger()
{
    constexpr size_t kChunk = 4096;
    constexpr size_t kMostDrained = 1024 * 1024;
    // True on the first call only: the sending side is shut, which tells the client that the
    // answer is complete, and the chunk buffer is made. Later calls just read on.
    if (!_drain)
    {
        error_code ignored;
        _socket.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
        _drain = std::make_unique<char[]>(kChunk);
        arm(Stage::writing, 2000);
    }
    _socket.async_read_some(asio::buffer(_drain.get(), kChunk),
                            [self = shared_from_this()](error_code ec, size_t read)
                            {
                                self->_drained += read;
                                // Ends when the client closes or has sent over 1 MiB: 256 full
                                // chunks make exactly 1048576 bytes and go on, the next byte ends
                                // it.
                                if (ec || self->_drained > kMostDrained)
                                    return self->shut();
                                self->linger();
                            });
}

void HttpConnection::fail(int status, const char* code, const std::string& detail)
{
    log("refused %s from %s: %s (%s)", _reader && !_reader->target.empty() ? _reader->target.c_str() : "request",
        _address.c_str(), code, detail.c_str());
    send(status, Answer::refusal(code), true);
}

// May be called more than once, as the handlers it aborts can call it again. Raising _deadline
// voids a timer handler already queued, and closing the socket ends pending operations, which lets
// go of their shared pointers.
void HttpConnection::shut()
{
    _closing = true;
    ++_deadline;
    error_code ignored;
    _timer.cancel();
    _socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    _socket.close(ignored);
}
}  // namespace duel
