#pragma once
// One side's board state as the server keeps it: the checked text to relay and the few facts it decides by.
#include <cstdint>
#include <string>

namespace duel
{
struct BoardSnapshot
{
    int64_t sequence = 0;  // "id": the sender's running snapshot number, restarted each round
    int64_t session = 0;   // "sessionid": the round the snapshot belongs to
    int64_t health = 0;
    int64_t score = 0;
    int state = 0;     // 0 the sender plays on, 1 its battle was won, 2 lost
    std::string text;  // compact JSON, only members of the board-state table

    // Orders snapshots: a later round first, then a later number.
    int64_t key() const { return (session << 32) | sequence; }
};
}  // namespace duel
