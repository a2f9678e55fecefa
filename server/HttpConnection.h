#pragma once
// One client connection of the HTTP front: reads requests one at a time within the front's limits, hands
// each to the service and writes its answer, on the connection's own strand. Each refusal of the
// transport (too slow, too large, not HTTP the duel speaks) is answered with its own status and code,
// logged with the client's address, and closes the connection.
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/flat_buffer.hpp>

#include <memory>
#include <mutex>
#include <shared_mutex>
#include <optional>
#include <string>

#include "server/ConnectionCounter.h"
#include "server/HttpLimits.h"

namespace duel
{
class DuelService;
class HttpRequestReader;

class HttpConnection : public std::enable_shared_from_this<HttpConnection>
{
public:
    // Lets late answers (from storage threads, timers) reach connections only while the front runs.
    class Gate
    {
    public:
        template <typename F>
        void pass(F&& f)
        {
            std::shared_lock<std::shared_mutex> lock(_mutex);
            if (_open)
                f();
        }
        void close()
        {
            std::unique_lock<std::shared_mutex> lock(_mutex);
            _open = false;
        }

    private:
        std::shared_mutex _mutex;
        bool _open = true;
    };

    struct Shared
    {
        DuelService& service;
        const HttpLimits& limits;
        ConnectionCounter& counter;
        std::shared_ptr<Gate> gate;
    };

    HttpConnection(boost::asio::ip::tcp::socket socket, Shared& shared, std::string address);
    ~HttpConnection();

    // Starts serving on the connection's own thread.
    void begin();
    // Answers a connection that is not admitted and closes it.
    static void refuse(boost::asio::ip::tcp::socket socket, const std::string& address, const char* code);

private:
    enum class Stage
    {
        idle,
        header,
        body,
        serving,
        writing,
    };

    void start();
    void awaitRequest();
    void readHeader();
    void onHeader(boost::beast::error_code ec);
    bool refusedHeader();
    void readBody();
    void onBody(boost::beast::error_code ec);
    void serve();
    // Writes an answer; closing after it, the connection first reads what the client still sends, so
    // that the client sees the answer rather than a reset.
    void send(int status, const std::string& body, bool close);
    void linger();
    void cancelRead();
    void arm(Stage stage, int64_t ms);
    void onDeadline(Stage stage);
    // Answers with the status and a refusal of that code, then closes.
    void fail(int status, const char* code, const std::string& detail);
    void shut();

    boost::asio::ip::tcp::socket _socket;
    boost::asio::steady_timer _timer;
    Shared& _shared;
    std::string _address;
    boost::beast::flat_buffer _buffer;
    std::unique_ptr<HttpRequestReader> _reader;
    Stage _stage = Stage::idle;
    unsigned _deadline = 0;  // which arming the pending timer belongs to
    size_t _reservedBody = 0;
    bool _firstRequest = true;
    bool _closing = false;
    std::string _out;
    std::unique_ptr<char[]> _drain;
    size_t _drained = 0;
};
}  // namespace duel
