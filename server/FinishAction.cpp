/*
 * Turns finish actions into wire words and back.
 */
#include "server/FinishAction.h"

namespace duel
{
std::string_view finishActionWord(FinishAction action)
{
    switch (action)
    {
        case FinishAction::restart:
            return "restart";
        case FinishAction::leave:
            return "break";
        case FinishAction::wait:
            return "wait";
    }
    // Reached only by a value outside the enum, which then reads as leaving.
    return "break";
}

// Compares with the words written above, so both directions agree; the match is exact and
// case-sensitive.
std::optional<FinishAction> finishActionFromWord(std::string_view word)
{
    for (FinishAction action : {FinishAction::restart, FinishAction::leave, FinishAction::wait})
    {
        if (word == finishActionWord(action))
            return action;
    }
    return std::nullopt;
}
}  // namespace duel
