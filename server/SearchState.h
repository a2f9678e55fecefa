#pragma once
// The states of an opponent search, with their wire words.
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

std::optional<SearchState> searchStateFromWord(std::string_view word);
}  // namespace duel
