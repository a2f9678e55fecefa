#pragma once
// Eased in and out: follows a quarter sine at both ends.
#include "engine/action/ActionEase.h"

namespace engine
{

class EaseSineInOut : public ActionEase
{
public:
    // Null without an action.
    static EaseSineInOut* create(ActionInterval* action);
    EaseSineInOut* clone() const override;
    // The reversed action, eased the same way. Null when the action has no reverse.
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseSineInOut() = default;
};

}  // namespace engine
