#pragma once
// Eased in: follows a quarter sine at the start.
#include "engine/action/ActionEase.h"

namespace engine
{

class EaseSineIn : public ActionEase
{
public:
    // Null without an action.
    static EaseSineIn* create(ActionInterval* action);
    EaseSineIn* clone() const override;
    // The reversed action under EaseSineOut. Null when the action has no reverse.
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseSineIn() = default;
};

}  // namespace engine
