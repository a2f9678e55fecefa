#pragma once
// The requests of the duel protocol after parsing and checking, one record per kind.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "server/BoardSnapshot.h"
#include "server/FinishAction.h"
#include "server/SearchState.h"

namespace duel
{
struct LoginRequest
{
    std::string clientId;
    std::string nickname;  // as sent; cleaned by the service
};

struct SearchRequest
{
    int64_t id = 0;
    int64_t bet = 0;
    SearchState state = SearchState::wait;
};

struct SyncRequest
{
    int64_t id = 0;
    int64_t gameId = 0;
    std::optional<BoardSnapshot> board;  // none for an empty "game_data"
};

struct StatisticRequest
{
    int64_t count = 0;
    int64_t skip = 0;
    std::optional<int64_t> id;  // the one player asked about, or the leaderboard
};

struct LoadingRequest
{
    int64_t id = 0;
    int64_t gameId = 0;
    int percent = 0;
};

struct WinReportRequest
{
    int64_t id = 0;
    int64_t gameId = 0;
    bool win = false;
    bool bot = false;
};

struct ActionRequest
{
    int64_t id = 0;
    int64_t gameId = 0;
    FinishAction action = FinishAction::wait;
};

struct FileRequest
{
    std::string name;  // empty: any bot script
};

// A request refused before it reached the game: the code goes to the client, the detail to the log.
struct BadRequest
{
    std::string code;
    std::string field;
    std::string detail;
};

using ParsedRequest = std::variant<BadRequest, LoginRequest, SearchRequest, SyncRequest, StatisticRequest,
                                   LoadingRequest, WinReportRequest, ActionRequest, FileRequest>;
}  // namespace duel
