#pragma once
// Eased in: bounces at the start.
#include "engine/action/ActionEase.h"

namespace engine
{

class EaseBounceIn : public ActionEase
{
public:
    // Null without an action.
    static EaseBounceIn* create(ActionInterval* action);
    EaseBounceIn* clone() const override;
    // The reversed action under EaseBounceOut. Null when the action has no reverse.
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBounceIn() = default;
};

}  // namespace engine
