/*
 * Hands each decided round to the worker, which writes it with retries and then reports the
 * outcome through the callback. record returns at once, while flush queues a marker behind the
 * earlier work and blocks until the worker reaches it.
 */
#include "server/ResultWriter.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "server/Log.h"

namespace duel
{
void ResultWriter::record(const DuelResult& result, std::function<void(bool stored)> stored)
{
    _worker.post([this, result, stored = std::move(stored)] { stored(store(result)); });
}

void ResultWriter::flush()
{
    std::mutex mutex;
    std::condition_variable done;
    bool reached = false;
    _worker.post(
        [&]
        {
            std::lock_guard<std::mutex> lock(mutex);
            reached = true;
            // Notifying under the mutex keeps flush from returning, and its locals from being
            // destroyed, before notify_all is done.
            done.notify_all();
        });
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [&] { return reached; });
}

bool ResultWriter::store(const DuelResult& result)
{
    int64_t waitMs = 100;
    while (true)
    {
        RecordStatus status = _storage.recordResult(result);
        if (status == RecordStatus::applied)
            log("game %lld round %lld: player %lld beat player %lld", static_cast<long long>(result.gameId),
                static_cast<long long>(result.round), static_cast<long long>(result.winnerId),
                static_cast<long long>(result.loserId));
        // A duplicate counts as stored too; only failed leads to another try.
        if (status != RecordStatus::failed)
            return true;
        // Checked only after a failed try, so each result gets at least one attempt.
        if (_stopping)
            return false;
        log("game %lld round %lld: result not stored, trying again in %lld ms",
            static_cast<long long>(result.gameId), static_cast<long long>(result.round),
            static_cast<long long>(waitMs));
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        // The waits run 100, 200, 400, 800, 1600, 3200 and then 5000 ms.
        waitMs = std::min<int64_t>(waitMs * 2, 5000);
    }
}
}  // namespace duel
