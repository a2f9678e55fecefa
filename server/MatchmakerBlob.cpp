// The byte form of the searches, for the search store that several processes share.
#include "server/Blob.h"
#include "server/Matchmaker.h"

namespace duel
{
namespace
{
// Written first by encode and checked first by decode; it has to change whenever the order of the
// numbers below changes.
constexpr int64_t kVersion = 2;
}

// Three sections follow the version, each led by its count: seekers, formed pairings, lines by
// bet. One unpaired player 7 with bet 50, last seen at 1000, gives 2, 1, 7, 50, 1000, 0, 0, 0, 0,
// 1, 50, 1, 7.
std::string Matchmaker::encode() const
{
    BlobWriter out;
    out.number(kVersion).number(static_cast<int64_t>(_seekers.size()));
    // In id order, so that equal searches give equal bytes.
    std::map<int64_t, const Seeker*> ordered;
    for (const auto& [id, seeker] : _seekers)
        ordered[id] = &seeker;
    for (const auto& [id, seeker] : ordered)
        out.number(id).number(seeker->bet).number(seeker->lastSeenMs).number(seeker->partner).number(seeker->gameId)
            .number(seeker->ready);
    std::map<int64_t, const Formed*> formed;
    for (const auto& [id, entry] : _formed)
        formed[id] = &entry;
    out.number(static_cast<int64_t>(formed.size()));
    for (const auto& [id, entry] : formed)
        out.number(id).number(entry->gameId).number(entry->opponent).number(entry->atMs);
    out.number(static_cast<int64_t>(_queues.size()));
    // The map is already ordered by bet, and the ids in a line are not sorted because their order
    // is the waiting order.
    for (const auto& [bet, queue] : _queues)
    {
        out.number(bet).number(static_cast<int64_t>(queue.size()));
        for (int64_t id : queue)
            out.number(id);
    }
    return out.bytes();
}

bool Matchmaker::decode(std::string_view bytes)
{
    BlobReader in(bytes);
    auto fail = [this]
    {
        _seekers.clear();
        _formed.clear();
        _queues.clear();
        return false;
    };
    // Old state is dropped before reading, and a later failure clears again, so a false return
    // leaves an empty matchmaker instead of half a state.
    fail();
    if (in.number() != kVersion)
        return false;
    for (int64_t count = in.number(); in.ok() && count > 0; --count)
    {
        Seeker seeker;
        int64_t id = in.number();
        seeker.bet = in.number();
        seeker.lastSeenMs = in.number();
        seeker.partner = in.number();
        seeker.gameId = in.number();
        seeker.ready = in.number() != 0;
        _seekers[id] = seeker;
    }
    for (int64_t count = in.number(); in.ok() && count > 0; --count)
    {
        int64_t id = in.number();
        Formed entry;
        entry.gameId = in.number();
        entry.opponent = in.number();
        entry.atMs = in.number();
        _formed[id] = entry;
    }
    size_t placed = 0;
    for (int64_t count = in.number(); in.ok() && count > 0; --count)
    {
        int64_t bet = in.number();
        std::list<int64_t>& queue = _queues[bet];
        for (int64_t size = in.number(); in.ok() && size > 0; --size)
        {
            int64_t id = in.number();
            auto seeker = _seekers.find(id);
            // A line may name only a known, unpaired searcher with that very bet, since dequeue
            // finds the line through the seeker's bet.
            if (seeker == _seekers.end() || seeker->second.partner != 0 || seeker->second.bet != bet)
                return fail();
            // An iterator cannot be stored as bytes, so the place is made anew; appending keeps
            // the oldest first.
            seeker->second.place = queue.insert(queue.end(), id);
            ++placed;
        }
    }
    // Every unpaired searcher stands in the line of its bet.
    size_t unpaired = 0;
    for (const auto& entry : _seekers)
        unpaired += entry.second.partner == 0 ? 1 : 0;
    return in.ok() && in.atEnd() && placed == unpaired ? true : fail();
}
}  // namespace duel
