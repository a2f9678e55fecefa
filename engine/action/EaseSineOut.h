#pragma once
// Eased out: follows a quarter sine at the end.
#include "engine/action/ActionEase.h"

namespace engine
{

class EaseSineOut : public ActionEase
{
public:
    // Null without an action.
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;
    // The reversed action under EaseSineIn. Null when the action has no reverse.
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseSineOut() = default;
};

}  // namespace engine
