#pragma once
// Eased out: bounces at the end.
#include "engine/action/ActionEase.h"

namespace engine
{

class EaseBounceOut : public ActionEase
{
public:
    // Null without an action.
    static EaseBounceOut* create(ActionInterval* action);
    EaseBounceOut* clone() const override;
    // The reversed action under EaseBounceIn. Null when the action has no reverse.
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBounceOut() = default;
};

}  // namespace engine
