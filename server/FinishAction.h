#pragma once
// The actions of the finish handshake after a round, with their wire words.
#include <optional>
#include <string_view>

namespace duel
{
enum class FinishAction
{
    restart = 0,  // "restart": play again
    leave = 1,    // "break": left
    wait = 2,     // "wait": nothing chosen yet
};

std::string_view finishActionWord(FinishAction action);
std::optional<FinishAction> finishActionFromWord(std::string_view word);
}  // namespace duel
