/*
 * Stores the rate, then returns the base's verdict on the action.
 */
#include "engine/action/EaseRateAction.h"

namespace engine
{

bool EaseRateAction::initWithAction(ActionInterval* action, float rate)
{
    _rate = rate;
    return ActionEase::initWithAction(action);
}

}  // namespace engine
