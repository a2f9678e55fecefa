#pragma once
// The states of an opponent search and of the finish handshake, with their wire words.
#include <optional>
#include <string_view>

namespace duel
{
enum class SearchState
{
    wait = 0,   // "wait": looking for an opponent
    ready = 1,  // "ready": accepts the opponent offered
    stop = 2,   // "break": stops searching
};

enum class FinishAction
{
    restart = 0,  // "restart": play again
    leave = 1,    // "break": left
    wait = 2,     // "wait": nothing chosen yet
};

std::optional<SearchState> searchStateFromWord(std::string_view word);
std::string_view finishActionWord(FinishAction action);
std::optional<FinishAction> finishActionFromWord(std::string_view word);
}  // namespace duel
