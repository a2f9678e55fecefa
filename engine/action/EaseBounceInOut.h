#pragma once
// Eased in and out: bounces at both ends.
#include "engine/action/ActionEase.h"

namespace engine
{

class EaseBounceInOut : public ActionEase
{
public:
    // Null without an action.
    static EaseBounceInOut* create(ActionInterval* action);
    EaseBounceInOut* clone() const override;
    // The reversed action, eased the same way. Null when the action has no reverse.
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBounceInOut() = default;
};

}  // namespace engine
