#pragma once
// Stores decided rounds on its own thread, one after the other, so that a slow disk delays only the games
// that are finishing. A result that cannot be stored is tried again until it is (or the server stops).
#include <atomic>
#include <functional>

#include "server/Storage.h"
#include "server/Worker.h"

namespace duel
{
class ResultWriter
{
public:
    explicit ResultWriter(Storage& storage) : _storage(storage) {}
    ~ResultWriter() { _stopping = true; }

    // Stores the result, then calls stored (true unless the server stopped before it was stored).
    void record(const DuelResult& result, std::function<void(bool stored)> stored);
    size_t backlog() { return _worker.backlog(); }
    // Waits until every result recorded before this call is stored (or given up).
    void flush();

private:
    bool store(const DuelResult& result);

    Storage& _storage;
    std::atomic<bool> _stopping{false};
    Worker _worker{1};  // last: its thread stops first
};
}  // namespace duel
