#pragma once
// One game between two players, from both accepting until both have left: loading to 101, relaying each
// side's newest board state to the other once, deciding each round's result from what was seen, the
// restart handshake that starts the next round. A decided round's verdict goes out only once its result
// is settled (stored, or not rated). Not thread safe: the room store gives one caller at a time.
#include <cstdint>
#include <optional>
#include <string>

#include "server/BoardSnapshot.h"
#include "server/FinishAction.h"
#include "server/Limits.h"
#include "server/Storage.h"

namespace duel
{
enum class Phase
{
    loading,   // until both sides reported 101
    playing,   // board states are relayed
    finished,  // the round is decided; the finish handshake runs
};

struct SyncReply
{
    std::string gameData;  // the opponent's board state, or empty when there is nothing new
    std::string outcome;   // "win" or "lose" once the round is decided, for the asking side
};

class GameRoom
{
public:
    static constexpr int kReadyPercent = 101;

    GameRoom(int64_t gameId, int64_t playerA, int64_t playerB, int64_t nowMs, const Limits& limits = {});

    int64_t id() const { return _id; }
    int64_t round() const { return _round; }
    Phase phase() const { return _phase; }
    // 0 or 1 for the two players, -1 for anyone else.
    int sideOf(int64_t playerId) const;
    int64_t playerOf(int side) const { return _sides[side].playerId; }
    bool isGone(int side) const { return _sides[side].gone; }
    bool abandoned() const { return _sides[0].gone && _sides[1].gone; }

    // Stores the side's loading percent; returns the opponent's (101 once play may begin).
    int reportLoading(int side, int percent, int64_t nowMs);
    // Takes the side's newest board state (may be null) and returns what the side has not seen yet.
    SyncReply synchronize(int side, const BoardSnapshot* snapshot, int64_t nowMs);
    // Whether synchronize would hand the side something now.
    bool hasSyncNews(int side) const;
    // The side's own battle ended (won or lost by its count); returns the server's verdict for it. A report
    // while no round is being played, or from a side that sent no board state this round, belongs to the
    // round before: it decides nothing and gets that round's verdict.
    bool reportResult(int side, bool claimWin, int64_t nowMs);
    // A round is decided whose result is not settled yet: its verdicts wait.
    bool awaitingSettlement() const { return _winner >= 0 && !_settled; }
    // The result of the round was stored (or needs no storing): its verdicts may go out.
    void settle(int64_t round);
    // Records the side's finish action; returns the opponent's, which counts as told to the side.
    FinishAction reportAction(int side, FinishAction action, int64_t nowMs);
    FinishAction opponentAction(int side) const;
    // Whether the opponent's action differs from what the side was told last.
    bool hasActionNews(int side) const { return opponentAction(side) != _sides[side].toldAction; }
    // The opponent's action, now told to the side.
    FinishAction tellOpponentAction(int side);
    // The side leaves the game: a forfeit unless the round is decided.
    void leave(int side, int64_t nowMs);
    // Sides silent past the limit of the phase leave.
    void expire(int64_t nowMs, const Limits& limits);
    // The decided round not yet handed out, once; a round that is not rated is settled already.
    std::optional<DuelResult> takeResult();
    // The decided round handed out over retryMs ago and still not settled (its storer may have died), to
    // be stored again.
    std::optional<DuelResult> overdueResult(int64_t nowMs, int64_t retryMs);
    // The room as bytes, for a store shared by several processes, and back (nothing when damaged).
    std::string encode() const;
    static std::optional<GameRoom> decode(std::string_view bytes);
    // Whether the side sent board states over the least span of play.
    bool hasPlayed(int side) const;

private:
    struct Side
    {
        int64_t playerId = 0;
        int64_t lastSeenMs = 0;
        int loading = 0;
        bool gone = false;
        std::optional<BoardSnapshot> board;  // the newest of this round
        int64_t newestKey = -1;              // the newest taken over all rounds
        int64_t sessionFloor = 0;            // the lowest round number this round accepts
        int64_t deliveredKey = -1;           // the newest of the opponent's handed to this side
        bool outcomeDelivered = false;
        int64_t firstStateMs = -1;  // when the first and latest board states of this round arrived
        int64_t lastStateMs = -1;
        int64_t lowestHealth = 0;   // the fewest lives shown this round: lives never rise
        bool rose = false;          // this round's lives rose once already (logged once)
        FinishAction action = FinishAction::wait;
        FinishAction toldAction = FinishAction::wait;
    };

    void decide(int winner, int64_t nowMs);
    void judgeClaim(int side, int64_t nowMs);
    void take(Side& me, const BoardSnapshot& snapshot, int64_t nowMs);
    void startNextRound(int64_t nowMs);
    std::string outcomeSnapshot(int side) const;

    int64_t _id;
    int64_t _round = 0;
    Phase _phase = Phase::loading;
    Side _sides[2];
    int64_t _minPlayMs;
    int64_t _startLives;
    int _winner = -1;      // of the round being finished; -1 while it plays
    int _lastWinner = -1;  // of the latest decided round, for reports that come late
    bool _settled = true;
    std::optional<DuelResult> _pending;  // kept until settled
    bool _handedOut = false;
    int64_t _handedOutMs = 0;
};
}  // namespace duel
