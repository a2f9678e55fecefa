#pragma once
// One simulated game client on its own connection: signs in, finds an opponent, loads to 101, then sends
// board states when told to. Everything runs on the load generator's I/O threads, by callbacks.
#include <rapidjson/document.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "bench/server/LoadConnection.h"

namespace bench
{
class BenchPlayer
{
public:
    using Done = std::function<void(bool ok)>;
    using Answered = std::function<void(bool ok, const rapidjson::Document& answer, int64_t micros)>;

    BenchPlayer(std::shared_ptr<LoadConnection> connection, int index);

    // Signs in, pairs and loads; done(false) when a request failed.
    void start(Done done);
    // One board-state exchange (gameData form-encoded).
    void sync(const std::string& gameData, Answered answered);
    // The same, the answer only checked to be an ok one: the load generator spends little on it.
    void syncQuickly(const std::string& gameData, std::function<void(bool ok, int64_t micros)> done);

    int64_t id() const { return _id; }
    // Signed in, paired and loaded.
    bool inDuel() const { return _inDuel; }
    int64_t opponent() const { return _opponent; }
    // The lower id of a pair is side A.
    bool isSideA() const { return _id < _opponent; }

private:
    void call(const std::string& path, const std::string& body, Answered answered);
    void search(const char* state, Done done);
    void load(Done done);
    std::string ids() const;

    std::shared_ptr<LoadConnection> _connection;
    int _index;
    std::string _token;
    int64_t _id = 0;
    int64_t _opponent = 0;
    int64_t _game = 0;
    std::atomic<bool> _inDuel{false};
};
}  // namespace bench
