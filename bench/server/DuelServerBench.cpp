// bench_duel_server: the duel server under load, clients and servers in separate processes, on loopback.
//  1. Held answers: N clients (10,000 by default) on kept-alive connections to one server process all ask
//     for news at once and wait; every request must be answered. Then half of them wait again and the
//     other half's board states bring the news.
//  2. Relay: C connections exchange board states as fast as the server answers (no waiting for news).
//  3. Floor: as many connections against a bare Beast server answering one fixed text, in turns of half a
//     second with the relay, so that both meet the same load of the machine.
// Everything is bounded by counts and seconds. Prints the figures side by side with their floors.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/server/BareServer.h"
#include "bench/server/BenchPlayer.h"
#include "bench/server/ServerProcess.h"

namespace
{
using Clock = std::chrono::steady_clock;
using tcp = boost::asio::ip::tcp;

struct Options
{
    int clients = 10000;
    int connections = 32;
    int seconds = 5;
    int threads = 4;
};

// Latencies in microseconds, added from any thread.
class Samples
{
public:
    void add(int64_t micros)
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _values.push_back(micros);
    }
    size_t size()
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _values.size();
    }
    double percentileMs(double p)
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_values.empty())
            return 0;
        std::sort(_values.begin(), _values.end());
        size_t index = std::min(_values.size() - 1, static_cast<size_t>(p * double(_values.size() - 1) + 0.5));
        return double(_values[index]) / 1000.0;
    }

private:
    std::mutex _mutex;
    std::vector<int64_t> _values;
};

// The I/O threads of the load generator, one loop each; connections are dealt out in turn.
class Generator
{
public:
    explicit Generator(int threads) : _loops(static_cast<size_t>(threads))
    {
        for (Loop& loop : _loops)
            _threads.emplace_back([&loop] { loop.io.run(); });
    }
    ~Generator() { stop(); }
    // Ends the loops; handlers not run yet never run.
    void stop()
    {
        for (Loop& loop : _loops)
            loop.io.stop();
        for (std::thread& thread : _threads)
            thread.join();
        _threads.clear();
    }
    boost::asio::io_context& next() { return _loops[_next++ % _loops.size()].io; }

private:
    struct Loop
    {
        Loop() : work(boost::asio::make_work_guard(io)) {}
        boost::asio::io_context io{1};
        boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work;
    };
    std::vector<Loop> _loops;
    size_t _next = 0;
    std::vector<std::thread> _threads;
};

bool waitFor(const std::function<bool()>& done, int seconds)
{
    auto bound = Clock::now() + std::chrono::seconds(seconds);
    while (!done())
    {
        if (Clock::now() > bound)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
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

// A board state of a duel in full swing: twenty creeps, a tower, a hero; form-encoded.
std::string boardState(int sequence);

// Board states numbered upwards, made cheaply: the number is the only part that changes.
class StateMaker
{
public:
    StateMaker()
    {
        std::string marked = boardState(987654321);
        size_t at = marked.find("987654321");
        _head = marked.substr(0, at);
        _tail = marked.substr(at + 9);
    }
    std::string operator()(int sequence) const { return _head + std::to_string(sequence) + _tail; }

private:
    std::string _head;
    std::string _tail;
};

std::string boardState(int sequence)
{
    std::string creeps;
    for (int i = 0; i < 20; ++i)
        creeps += std::string(i ? "," : "") + "{\"name\":\"creep_orc\",\"id\":" + std::to_string(100 + i) +
                  ",\"health\":35.5,\"rate\":1.0,\"rst\":0,\"routeindex\":1,\"routesegment\":" +
                  std::to_string(i % 7) + ",\"routesegmentpersent\":0.25}";
    return formValue("{\"id\":" + std::to_string(sequence) + ",\"sessionid\":0,\"health\":20,\"state\":0,\"score\":" +
                     std::to_string(sequence * 10) + ",\"gears\":120,\"creeps\":[" + creeps +
                     "],\"towers\":[{\"id\":5,\"name\":\"tower_gun\",\"pos\":\"120.00x340.50\",\"level\":2}],"
                     "\"heroes\":[{\"id\":9,\"name\":\"hero1\",\"pos\":\"400.00x300.00\",\"state\":1,"
                     "\"health\":80.0,\"level\":3}],\"bonusitems\":[],\"activeskills\":[]}");
}

// What the duel server answers a board-state exchange in play: the opponent's state (as the form decodes
// it) inside the JSON answer. The floor answers this same text, so that both send as much.
std::string relayAnswer()
{
    std::string state;
    const std::string marked = boardState(1);
    for (size_t i = 0; i < marked.size(); ++i)
    {
        if (marked[i] == '%')
        {
            state += static_cast<char>(std::stoi(marked.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        else
            state += marked[i];
    }
    std::string escaped;
    for (char c : state)
        escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
    return "{\"result\":\"ok\",\"game_data\":\"" + escaped + "\",\"outcome\":\"\"}";
}

std::vector<std::string> serverArgs(const Options& options, const char* holdMs)
{
    return {"--port", "0", "--db", ":memory:", "--hold-ms", holdMs, "--threads", std::to_string(options.threads),
            "--accounts-per-hour", "0", "--per-address", "100000", "--max-connections", "30000",
            "--min-play-ms", "0", "--idle-ms", "600000"};
}

// Players signed in, paired and loaded on their own connections; those that did not get into a duel in
// time are counted and left out (they stay owned by all, which the caller keeps until its generator stops).
std::vector<bench::BenchPlayer*> ready(Generator& generator, int port, int count, int firstIndex,
                                       std::vector<std::unique_ptr<bench::BenchPlayer>>& all,
                                       std::function<void(bench::BenchPlayer*)> inDuel = {})
{
    tcp::endpoint server(boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port));
    auto settled = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < count; ++i)
    {
        auto connection = std::make_shared<bench::LoadConnection>(generator.next(), server);
        all.push_back(std::make_unique<bench::BenchPlayer>(connection, firstIndex + i));
        bench::BenchPlayer* player = all.back().get();
        connection->open(
            [settled, player, inDuel](bool ok)
            {
                if (!ok)
                    return void(++*settled);
                player->start(
                    [settled, player, inDuel](bool ok)
                    {
                        if (ok && inDuel)
                            inDuel(player);
                        ++*settled;
                    });
            });
    }
    // Done when all settled, or when nobody got further for ten seconds.
    int last = -1;
    auto progressAt = Clock::now();
    while (*settled < count && Clock::now() - progressAt < std::chrono::seconds(10))
    {
        if (*settled != last)
        {
            last = *settled;
            progressAt = Clock::now();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::vector<bench::BenchPlayer*> inDuels;
    for (auto& player : all)
    {
        if (player->inDuel())
            inDuels.push_back(player.get());
    }
    if (static_cast<int>(inDuels.size()) < count)
        std::fprintf(stderr, "bench: %d of %d players did not get into a duel (%d still trying)\n",
                     count - static_cast<int>(inDuels.size()), count, count - settled->load());
    return inDuels;
}

struct HeldFigures
{
    int clients = 0;  // in duels
    int requests = 0;  // held answers given
    int failedRequests = 0;
    int waitedAtOnce = 0;
    int answered = 0;
    int newsDelivered = 0;
    double newsP99 = 0;
    long serverKb = 0;
};

HeldFigures heldAnswers(const Options& options, const std::string& serverBinary)
{
    HeldFigures figures;
    bench::ServerProcess server(serverBinary, serverArgs(options, "3000"));
    if (server.port() <= 0)
    {
        std::fprintf(stderr, "bench: the duel server did not start\n");
        return figures;
    }
    Generator generator(options.threads);
    // Each player asks for news as soon as it is in its duel, and again after every answer: nothing is
    // new, so every answer waits out the hold, and the players that wait for the others keep their games.
    std::atomic<bool> asking{true};
    std::atomic<int> answered{0};
    std::atomic<int> failed{0};
    std::atomic<int> inFlight{0};
    std::function<void(bench::BenchPlayer*)> ask = [&](bench::BenchPlayer* player)
    {
        ++inFlight;
        player->sync("", [&, player](bool ok, const rapidjson::Document&, int64_t)
                     {
                         ++(ok ? answered : failed);
                         --inFlight;
                         if (ok && asking)
                             ask(player);
                     });
    };
    std::vector<std::unique_ptr<bench::BenchPlayer>> all;
    std::vector<bench::BenchPlayer*> players = ready(generator, server.port(), options.clients, 0, all, ask);
    if (players.empty())
        return figures;
    const int clients = static_cast<int>(players.size());
    // Over two seconds, the most requests waiting at one moment.
    for (int i = 0; i < 200; ++i)
    {
        figures.waitedAtOnce = std::max(figures.waitedAtOnce, inFlight.load());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    figures.serverKb = server.residentKb();
    asking = false;
    waitFor([&] { return inFlight == 0; }, 60);
    figures.answered = inFlight == 0 && failed == 0 ? clients : 0;
    figures.requests = answered;
    figures.failedRequests = failed;
    figures.clients = clients;

    // Side A waits again; side B's states bring each of them news.
    Samples news;
    std::atomic<int> delivered{0};
    std::atomic<int> done{0};
    std::atomic<int64_t> newsSentUs{0};
    auto microsNow = [] {
        return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
    };
    int half = 0;
    for (auto& player : players)
    {
        if (!player->isSideA())
            continue;
        ++half;
        player->sync("", [&](bool ok, const rapidjson::Document& answer, int64_t)
                     {
                         auto data = answer.FindMember("game_data");
                         if (ok && data != answer.MemberEnd() && data->value.IsString() && data->value.GetStringLength())
                         {
                             ++delivered;
                             news.add(microsNow() - newsSentUs);
                         }
                         ++done;
                     });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::string state = boardState(1);
    // From the moment side B starts sending until each waiting side A has its news.
    newsSentUs = microsNow();
    for (auto& player : players)
    {
        if (!player->isSideA())
            player->sync(state, [&](bool, const rapidjson::Document&, int64_t) { ++done; });
    }
    waitFor([&] { return done == clients; }, 60);
    generator.stop();
    figures.newsDelivered = delivered;
    figures.newsP99 = news.percentileMs(0.99);
    std::printf("  held: at most %d of %d clients waited at once; %d held answers, %d failed; news to %d of %d "
                "waiting sides\n",
                figures.waitedAtOnce, clients, figures.requests, figures.failedRequests, figures.newsDelivered, half);
    return figures;
}

struct RelayFigures
{
    double perSecond = 0;
    double p50 = 0;
    double p99 = 0;
    int64_t failed = 0;
};

// Answers counted over the slices of one side of the comparison.
struct Tally
{
    Samples samples;
    std::atomic<int64_t> count{0};
    std::atomic<int64_t> failed{0};
    double seconds = 0;
    std::vector<int> sequences;  // per connection, the next board state's number

    RelayFigures figures()
    {
        RelayFigures out;
        out.perSecond = seconds > 0 ? double(count) / seconds : 0;
        out.p50 = samples.percentileMs(0.50);
        out.p99 = samples.percentileMs(0.99);
        out.failed = failed;
        return out;
    }
};

using Send = std::function<void(size_t index, int sequence, std::function<void(bool ok, int64_t micros)> done)>;

// Each connection sends the next request as soon as the last is answered, for the given time.
void drive(size_t connections, int ms, const Send& send, Tally& tally)
{
    tally.sequences.resize(connections, 1);
    std::atomic<bool> running{true};
    std::atomic<size_t> stopped{0};
    std::function<void(size_t)> loop = [&](size_t index)
    {
        if (!running)
            return void(++stopped);
        send(index, tally.sequences[index]++,
             [&, index](bool ok, int64_t micros)
             {
                 tally.samples.add(micros);
                 ++(ok ? tally.count : tally.failed);
                 loop(index);
             });
    };
    auto start = Clock::now();
    for (size_t i = 0; i < connections; ++i)
        loop(i);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    running = false;
    waitFor([&] { return stopped == connections; }, 30);
    tally.seconds += std::chrono::duration<double>(Clock::now() - start).count();
}

// The duel server's relay and the bare floor under the same load: both servers run side by side and the
// same connections drive each in turn, half a second at a time, so that both see the machine alike.
std::pair<RelayFigures, RelayFigures> relayAndFloor(const Options& options, const std::string& serverBinary,
                                                    const std::string& self)
{
    bench::ServerProcess duel(serverBinary, serverArgs(options, "0"));
    bench::ServerProcess floor(self, {"--bare", std::to_string(options.threads)});
    if (duel.port() <= 0 || floor.port() <= 0)
    {
        std::fprintf(stderr, "bench: a server did not start\n");
        return {};
    }
    Generator generator(options.threads);
    std::vector<std::unique_ptr<bench::BenchPlayer>> all;
    std::vector<bench::BenchPlayer*> players = ready(generator, duel.port(), options.connections, 1000000, all);
    tcp::endpoint bare(boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(floor.port()));
    std::vector<std::shared_ptr<bench::LoadConnection>> connections;
    std::atomic<int> open{0};
    for (size_t i = 0; i < players.size(); ++i)
    {
        connections.push_back(std::make_shared<bench::LoadConnection>(generator.next(), bare));
        connections.back()->open([&](bool ok) { open += ok ? 1 : 0; });
    }
    waitFor([&] { return open == static_cast<int>(players.size()); }, 30);
    if (players.empty())
        return {};
    StateMaker states;
    std::string token(64, 'a');
    // A newer state each time, as a playing client sends them.
    Send relay = [&](size_t index, int sequence, std::function<void(bool, int64_t)> done)
    { players[index]->syncQuickly(states(sequence), std::move(done)); };
    Send fixed = [&](size_t index, int sequence, std::function<void(bool, int64_t)> done)
    {
        connections[index]->post("/synchronize.php", "id=1&game_id=1&game_data=" + states(sequence), token, "",
                                 [done](bool ok, const std::string& text, int64_t micros)
                                 { done(ok && std::string_view(text).starts_with("{\"result\":\"ok\""), micros); });
    };
    Tally duelTally;
    Tally floorTally;
    for (int slice = 0; slice < options.seconds * 2; ++slice)
    {
        drive(players.size(), 500, relay, duelTally);
        drive(connections.size(), 500, fixed, floorTally);
    }
    generator.stop();
    return {duelTally.figures(), floorTally.figures()};
}

std::string loadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i + 1 < argc; i += 2)
    {
        std::string option = argv[i];
        int value = std::atoi(argv[i + 1]);
        if (value <= 0)
            return false;
        if (option == "--clients")
            options.clients = std::min(value, 15000) & ~1;
        else if (option == "--connections")
            options.connections = std::min(value, 4096) & ~1;
        else if (option == "--seconds")
            options.seconds = std::min(value, 120);
        else if (option == "--threads")
            options.threads = std::min(value, 64);
        else
            return false;
    }
    return argc % 2 == 1;
}

void raiseOpenFileLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0)
    {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

const char* mark(bool met)
{
    return met ? "met" : "NOT MET";
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--bare")
        return bench::runBareServer(std::atoi(argv[2]), relayAnswer());
    Options options;
    if (!parseOptions(argc, argv, options))
    {
        std::fprintf(stderr, "usage: bench_duel_server [--clients N] [--connections N] [--seconds N] [--threads N]\n");
        return 2;
    }
    raiseOpenFileLimit();
    std::printf("bench_duel_server: %d waiting clients; relay on %d connections for %d s; %d I/O threads a side\n",
                options.clients, options.connections, options.seconds, options.threads);
    std::printf("  load average before: %s\n", loadAverage().c_str());
    HeldFigures held = heldAnswers(options, DUEL_SERVER_BINARY);
    std::printf("  held answers done; load average: %s\n", loadAverage().c_str());
    auto [duel, floor] = relayAndFloor(options, DUEL_SERVER_BINARY, argv[0]);
    std::printf("  load average after: %s\n\n", loadAverage().c_str());

    bool allAnswered = held.clients == options.clients && held.answered == options.clients &&
                       held.waitedAtOnce == options.clients;
    double ratio = floor.perSecond > 0 ? duel.perSecond / floor.perSecond : 0;
    std::printf("%-44s %14s %14s %s\n", "figure", "measured", "floor", "");
    std::printf("%-44s %14d %14d %s\n", "clients waiting for news, all answered", held.answered, options.clients,
                mark(allAnswered));
    std::printf("%-44s %14d %14d %s\n", "  of them waiting at the same moment", held.waitedAtOnce, options.clients,
                mark(held.waitedAtOnce == options.clients));
    std::printf("%-44s %14.2f %14s\n", "  news reaching all waiting sides, p99 ms", held.newsP99, "");
    std::printf("%-44s %14ld %14s\n", "  server resident memory, KiB", held.serverKb, "");
    std::printf("%-44s %14.0f %14d %s\n", "board-state relay, requests/s", duel.perSecond, 20000,
                mark(duel.perSecond >= 20000));
    std::printf("%-44s %14.2f %14s\n", "  p50 ms", duel.p50, "");
    std::printf("%-44s %14.2f %14.2f %s\n", "  p99 ms", duel.p99, 5.0, mark(duel.p99 > 0 && duel.p99 < 5.0));
    std::printf("%-44s %14.0f %14s\n", "bare Beast fixed answer, requests/s", floor.perSecond, "");
    std::printf("%-44s %14.2f %14.2f %s\n", "relay / bare", ratio, 0.5, mark(ratio >= 0.5));
    std::printf("%-44s %14lld %14d\n", "failed requests (relay, bare)",
                static_cast<long long>(duel.failed + floor.failed), 0);
    bool met = allAnswered && duel.perSecond >= 20000 && duel.p99 < 5.0 && ratio >= 0.5 && duel.failed == 0;
    return met ? 0 : 1;
}
