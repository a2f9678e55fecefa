/*
 * Presets the inherited state to "stop", so starts() is false from construction.
 */
#include "ml/events/EventStopAction.h"

EventStopAction::EventStopAction()
{
    _state = "stop";
}
