/*
 * Passes named battle events to the one installed handler, and drops them while none is set.
 */
#include "scenes/gamegs/BattleTutorial.h"

namespace
{
TutorialHandler& handler()
{
    static TutorialHandler installed;
    return installed;
}
}  // namespace

void setTutorialHandler(TutorialHandler handler_)
{
    handler() = std::move(handler_);
}

void tutorialEvent(const std::string& event)
{
    if (handler())
        handler()(event);
}
