/*
 * Presets the inherited state to "run", so starts() is true from construction.
 */
#include "ml/events/EventRunAction.h"

EventRunAction::EventRunAction()
{
    _state = "run";
}
