// The byte form of a game room, for the room store that several processes share.
#include "server/Blob.h"
#include "server/GameRoom.h"

namespace duel
{
namespace
{
// Written first and compared first when reading. The fields carry no names, so a change to their
// order, number or meaning needs a new value here.
constexpr int64_t kVersion = 1;

// A flag of 1 or 0 comes first, and the six numbers follow only after a 1. readResult must take
// them in the same order.
void writeResult(BlobWriter& out, const std::optional<DuelResult>& result)
{
    out.number(result ? 1 : 0);
    if (result)
        out.number(result->gameId).number(result->round).number(result->winnerId).number(result->loserId)
            .number(result->rated).number(result->decidedAtMs);
}

std::optional<DuelResult> readResult(BlobReader& in)
{
    if (!in.number())
        return std::nullopt;
    DuelResult result;
    result.gameId = in.number();
    result.round = in.number();
    result.winnerId = in.number();
    result.loserId = in.number();
    result.rated = in.number() != 0;
    result.decidedAtMs = in.number();
    return result;
}
}  // namespace

// Writes the room's own fields, then the pending result, then both sides, in the fixed order that
// decode repeats. Phases and actions go out as their enum numbers, so renumbering an enum changes
// what stored rooms mean.
std::string GameRoom::encode() const
{
    BlobWriter out;
    out.number(kVersion).number(_id).number(_round).number(static_cast<int64_t>(_phase)).number(_minPlayMs)
        .number(_startLives).number(_winner).number(_lastWinner).number(_settled).number(_handedOut)
        .number(_handedOutMs);
    writeResult(out, _pending);
    for (const Side& side : _sides)
    {
        // newestKey is stored apart from the board because it outlasts it: a new round clears the
        // board but keeps the key, so older states stay refused.
        out.number(side.playerId).number(side.lastSeenMs).number(side.loading).number(side.gone)
            .number(side.newestKey).number(side.sessionFloor).number(side.deliveredKey)
            .number(side.outcomeDelivered).number(side.firstStateMs).number(side.lastStateMs)
            .number(side.lowestHealth).number(side.rose).number(static_cast<int64_t>(side.action))
            .number(static_cast<int64_t>(side.toldAction)).number(side.board ? 1 : 0);
        if (side.board)
            out.number(side.board->sequence).number(side.board->session).number(side.board->health)
                .number(side.board->score).number(side.board->state).text(side.board->text);
    }
    return out.bytes();
}

// Each read is its own statement, which fixes the order in which the numbers are consumed.
std::optional<GameRoom> GameRoom::decode(std::string_view bytes)
{
    BlobReader in(bytes);
    if (in.number() != kVersion)
        return std::nullopt;
    // Only the id is real here. The zero players, the zero time and the default limits are
    // placeholders that the reads below replace.
    GameRoom room(in.number(), 0, 0, 0);
    room._round = in.number();
    int64_t phase = in.number();
    // A number outside the known phases becomes loading, so _phase always holds a declared value.
    // The actions below fall back to wait in the same way.
    room._phase = phase == 1 ? Phase::playing : phase == 2 ? Phase::finished : Phase::loading;
    room._minPlayMs = in.number();
    room._startLives = in.number();
    room._winner = static_cast<int>(in.number());
    room._lastWinner = static_cast<int>(in.number());
    room._settled = in.number() != 0;
    room._handedOut = in.number() != 0;
    room._handedOutMs = in.number();
    room._pending = readResult(in);
    auto action = [](int64_t word)
    {
        return word == 0 ? FinishAction::restart : word == 1 ? FinishAction::leave : FinishAction::wait;
    };
    for (Side& side : room._sides)
    {
        side.playerId = in.number();
        side.lastSeenMs = in.number();
        side.loading = static_cast<int>(in.number());
        side.gone = in.number() != 0;
        side.newestKey = in.number();
        side.sessionFloor = in.number();
        side.deliveredKey = in.number();
        side.outcomeDelivered = in.number() != 0;
        side.firstStateMs = in.number();
        side.lastStateMs = in.number();
        side.lowestHealth = in.number();
        side.rose = in.number() != 0;
        side.action = action(in.number());
        side.toldAction = action(in.number());
        // After a 0 no board fields follow, and the side keeps the empty board it was constructed
        // with.
        if (in.number())
        {
            BoardSnapshot board;
            board.sequence = in.number();
            board.session = in.number();
            board.health = in.number();
            board.score = in.number();
            board.state = static_cast<int>(in.number());
            board.text = in.text();
            side.board = std::move(board);
        }
    }
    // The reads above are not checked one by one; this test decides for all of them, so the room
    // must not be used before it. Leftover bytes refuse the room too.
    if (!in.ok() || !in.atEnd())
        return std::nullopt;
    return room;
}
}  // namespace duel
