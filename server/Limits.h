#pragma once
// Time limits and sizes of the server; the defaults suit the client's pacing (search every second, loading
// reports every half second, board states continuously).
#include <cstddef>
#include <cstdint>

namespace duel
{
struct Limits
{
    int64_t searchSilenceMs = 5000;     // a searching player who stops asking leaves the search
    int64_t loadingSilenceMs = 30000;   // a side silent this long while loading forfeits
    int64_t playingSilenceMs = 8000;    // below the client's own 10 s, so the server's verdict comes first
    int64_t finishedSilenceMs = 20000;  // after a result: a side silent this long has left
    int64_t sessionIdleMs = 30 * 60 * 1000;
    int64_t onlineWindowMs = 60 * 1000;  // a session seen within this counts as online
    int64_t holdMs = 400;                // longest wait of a board-state or finish-action answer for news
    int64_t resultWaitMs = 10000;        // longest wait of an answer for its result to be stored
    size_t maxBodyBytes = 256 * 1024;
    // A round changes ratings only when both sides sent board states over at least this span.
    int64_t minPlayMs = 20000;
    int64_t startLives = 20;          // the duel level's lives at the start; a board state never has more
    int64_t newAccountsPerHour = 20;  // per address; 0: no limit
};
}  // namespace duel
