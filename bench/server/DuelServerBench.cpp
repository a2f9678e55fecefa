// bench_duel_server: many simulated duels at once against an in-process duel server on loopback. Each duel
// is two clients that sign in, find each other, load, exchange board states, report the result and leave.
// Bounded by the number of duels and by a time limit; prints requests per second and latency percentiles.
#include <httplib.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/BotFiles.h"
#include "server/DuelService.h"
#include "server/FieldCheck.h"
#include "server/HttpFront.h"
#include "server/Log.h"
#include "server/SqliteStorage.h"
#include "server/WallClock.h"

namespace
{
using Clock = std::chrono::steady_clock;

struct Options
{
    int duels = 200;
    int exchanges = 100;  // board states each side sends
    int seconds = 30;     // the run stops by itself after this
};

// Latencies in microseconds by request path.
struct Samples
{
    std::map<std::string, std::vector<int64_t>> byPath;
    int64_t errors = 0;

    void merge(const Samples& other)
    {
        for (const auto& [path, values] : other.byPath)
            byPath[path].insert(byPath[path].end(), values.begin(), values.end());
        errors += other.errors;
    }
};

std::string boardState(int sequence, int health)
{
    std::string creeps;
    for (int i = 0; i < 20; ++i)
        creeps += std::string(i ? "," : "") + "{\"name\":\"creep_orc\",\"id\":" + std::to_string(100 + i) +
                  ",\"health\":35.5,\"rate\":1.0,\"rst\":0,\"routeindex\":1,\"routesegment\":" +
                  std::to_string(i % 7) + ",\"routesegmentpersent\":0.25}";
    return "{\"id\":" + std::to_string(sequence) + ",\"sessionid\":0,\"health\":" + std::to_string(health) +
           ",\"state\":0,\"score\":" + std::to_string(sequence * 10) + ",\"gears\":120,\"creeps\":[" +
           creeps +
           "],\"towers\":[{\"id\":5,\"name\":\"tower_gun\",\"pos\":\"120.00x340.50\",\"level\":2}],"
           "\"heroes\":[{\"id\":9,\"name\":\"hero1\",\"pos\":\"400.00x300.00\",\"state\":1,\"health\":80.0,"
           "\"level\":3}],\"bonusitems\":[],\"activeskills\":[]}";
}

std::string formValue(const std::string& value)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value)
    {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            out += static_cast<char>(c);
        else
            out += {'%', kDigits[c >> 4], kDigits[c & 0xF]};
    }
    return out;
}

// One simulated game client, run on its own thread with one kept-alive connection.
class BenchClient
{
public:
    BenchClient(int port, int index, Clock::time_point deadline)
        : _http("127.0.0.1", port), _index(index), _deadline(deadline)
    {
        _http.set_keep_alive(true);
        _http.set_tcp_nodelay(true);
        _http.set_read_timeout(10, 0);
    }

    // Plays one duel; false when it was cut short (deadline or a failed request).
    bool run(int exchanges)
    {
        if (!login() || !findOpponent() || !load())
            return false;
        for (int i = 0; i < exchanges; ++i)
        {
            if (!call("/synchronize.php", ids() + "&game_data=" + formValue(boardState(i, 20 - i % 5))))
                return false;
        }
        // The side with the lower id admits the loss; the other claims the win.
        const char* state = _id < _opponent ? "lose" : "win";
        return call("/gamefinish.php", ids() + "&state=" + state) &&
               call("/gamefinish.php", ids() + "&action=break");
    }

    Samples samples;

private:
    bool login()
    {
        std::string key = "bench-device-key-" + std::to_string(_index);
        if (!call("/login.php",
                  "client_id=bench" + std::to_string(_index) + "&nickname=Bench" + std::to_string(_index),
                  {{"X-Duel-Device", key}}))
            return false;
        _id = _answer["id"].GetInt64();
        _token = _answer["token"].GetString();
        return true;
    }

    bool findOpponent()
    {
        const char* state = "wait";
        while (true)
        {
            if (!call("/findopponent.php", "id=" + std::to_string(_id) + "&bet=50&state=" + state))
                return false;
            if (result() != "ok")
            {
                state = "wait";
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            _game = _answer["game_id"].GetInt64();
            _opponent =
                duel::FieldCheck::number(_answer["opponent"]["id"].GetString(), 1, INT64_MAX).value_or(0);
            bool opponentReady = std::string(_answer["opponent_state"].GetString()) == "ready";
            if (opponentReady && std::string(state) == "ready")
                return true;
            state = "ready";
            if (!opponentReady)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    bool load()
    {
        if (!call("/loadingreport.php", ids() + "&loading_percent=50"))
            return false;
        while (true)
        {
            if (!call("/loadingreport.php", ids() + "&loading_percent=101"))
                return false;
            if (_answer["opponent_loading_percent"].GetInt() == 101)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    std::string ids() const { return "id=" + std::to_string(_id) + "&game_id=" + std::to_string(_game); }

    std::string result() const
    {
        return _answer.HasMember("result") && _answer["result"].IsString() ? _answer["result"].GetString()
                                                                           : "";
    }

    bool call(const std::string& path, const std::string& body, httplib::Headers headers = {})
    {
        if (Clock::now() > _deadline)
            return false;
        if (!_token.empty())
            headers.emplace("X-Duel-Token", _token);
        auto start = Clock::now();
        httplib::Result reply = _http.Post(path.c_str(), headers, body, "application/x-www-form-urlencoded");
        auto micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        samples.byPath[path].push_back(micros);
        if (!reply || reply->status != 200)
        {
            if (++samples.errors <= 2)
                std::fprintf(stderr, "%s failed: %s\n", path.c_str(),
                             reply ? std::to_string(reply->status).c_str()
                                   : httplib::to_string(reply.error()).c_str());
            return false;
        }
        _answer.Parse(reply->body.c_str());
        if (_answer.HasParseError() || !_answer.IsObject())
        {
            ++samples.errors;
            return false;
        }
        if (result() == "error")
            ++samples.errors;
        return result() != "error";
    }

    httplib::Client _http;
    int _index;
    Clock::time_point _deadline;
    rapidjson::Document _answer;
    std::string _token;
    int64_t _id = 0;
    int64_t _opponent = 0;
    int64_t _game = 0;
};

double percentile(const std::vector<int64_t>& sorted, double p)
{
    if (sorted.empty())
        return 0;
    size_t index = std::min(sorted.size() - 1, static_cast<size_t>(p * double(sorted.size() - 1) + 0.5));
    return double(sorted[index]) / 1000.0;
}

void printLine(const char* name, std::vector<int64_t> values)
{
    std::sort(values.begin(), values.end());
    std::printf("  %-20s %7zu  p50 %7.3f  p95 %7.3f  p99 %7.3f  max %8.3f\n", name, values.size(),
                percentile(values, 0.50), percentile(values, 0.95), percentile(values, 0.99),
                percentile(values, 1.0));
}

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i + 1 < argc; i += 2)
    {
        std::string option = argv[i];
        std::optional<int64_t> value = duel::FieldCheck::number(argv[i + 1], 1, 100000);
        if (!value)
            return false;
        if (option == "--duels")
            options.duels = static_cast<int>(*value);
        else if (option == "--exchanges")
            options.exchanges = static_cast<int>(*value);
        else if (option == "--seconds")
            options.seconds = static_cast<int>(*value);
        else
            return false;
    }
    return argc % 2 == 1 && options.duels <= 2000 && options.seconds <= 600;
}
}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options))
    {
        std::fprintf(stderr,
                     "usage: bench_duel_server [--duels N<=2000] [--exchanges N] [--seconds N<=600]\n");
        return 2;
    }
    // Server log lines (refusals) are counted; the first few are shown.
    std::atomic<int64_t> logLines{0};
    duel::setLogSink(
        [&](const std::string& line)
        {
            if (++logLines <= 5)
                std::fprintf(stderr, "server: %s\n", line.c_str());
        });

    std::string database = (std::filesystem::temp_directory_path() / "bench_duel_server.sqlite").string();
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(database + suffix);
    duel::SqliteStorage storage;
    if (!storage.open(database))
        return 1;
    duel::BotFiles bots;
    bots.load(DUEL_BOTS);
    duel::NameList names;
    duel::WallClock clock;
    duel::Limits limits;
    limits.holdMs = 0;  // measure the service, not the waiting for news
    duel::DuelService service(storage, bots, names, clock, limits);
    const int clients = options.duels * 2;
    duel::HttpFront front(service, duel::HttpLimits(), 4);
    int port = front.bind("127.0.0.1", 0);
    if (port < 0)
        return 1;
    std::thread serving([&] { front.run(); });

    std::printf(
        "bench_duel_server: %d duels at once (%d clients), %d board states per side, limit %d s, "
        "loopback port %d\n",
        options.duels, clients, options.exchanges, options.seconds, port);
    auto start = Clock::now();
    auto deadline = start + std::chrono::seconds(options.seconds);
    std::vector<std::unique_ptr<BenchClient>> players;
    for (int i = 0; i < clients; ++i)
        players.push_back(std::make_unique<BenchClient>(port, i, deadline));
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (auto& player : players)
        threads.emplace_back([&, client = player.get()]
                             { finished += client->run(options.exchanges) ? 1 : 0; });
    for (std::thread& thread : threads)
        thread.join();
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    front.stop();
    serving.join();

    Samples all;
    for (auto& player : players)
        all.merge(player->samples);
    std::vector<int64_t> every;
    for (const auto& [path, values] : all.byPath)
        every.insert(every.end(), values.begin(), values.end());
    int64_t games = 0;
    for (const duel::PlayerRecord& record : storage.top(clients, 0))
        games += record.gameCount;
    std::printf("requests: %zu in %.2f s = %.0f requests/s; refused or failed: %lld\n", every.size(), elapsed,
                double(every.size()) / elapsed, static_cast<long long>(all.errors));
    std::printf("clients done: %d/%d; results recorded: %lld of %d duels\n", finished.load(), clients,
                static_cast<long long>(games / 2), options.duels);
    std::printf("latency in ms          count      p50          p95          p99          max\n");
    printLine("all", every);
    for (const auto& [path, values] : all.byPath)
        printLine(path.c_str(), values);
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(database + suffix);
    return all.errors == 0 && finished == clients ? 0 : 1;
}
