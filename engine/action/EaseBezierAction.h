#pragma once
// Eases along a cubic Bezier curve: the eased progress is the Bezier polynomial of t with control
// values p0..p3 (so it starts at p0 and ends at p3; p0 = 0 and p3 = 1 keep the action's ends).
#include "engine/action/ActionEase.h"

namespace engine
{

class EaseBezierAction : public ActionEase
{
public:
    // Null without an action.
    static EaseBezierAction* create(ActionInterval* action, float p0, float p1, float p2, float p3);
    bool init(ActionInterval* action, float p0, float p1, float p2, float p3);
    EaseBezierAction* clone() const override;
    // The reversed action along the time-reversed curve (control values 1-p3, 1-p2, 1-p1, 1-p0);
    // null when the action has no reverse.
    EaseBezierAction* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBezierAction() = default;

private:
    float _p0 = 0.f;
    float _p1 = 0.f;
    float _p2 = 1.f;
    float _p3 = 1.f;
};

}  // namespace engine
