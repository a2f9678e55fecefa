/*
 * Turns a wire word into its state by exact, case-sensitive match; other words, the empty one
 * included, give nullopt.
 */
#include "server/SearchState.h"

namespace duel
{
std::optional<SearchState> searchStateFromWord(std::string_view word)
{
    if (word == "wait")
        return SearchState::wait;
    if (word == "ready")
        return SearchState::ready;
    if (word == "break")
        return SearchState::stop;
    return std::nullopt;
}
}  // namespace duel
