#pragma once
// The eases: an interval action run with its progress passed through a curve.
#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine
{

// The base of the eases: runs an interval action with its progress passed through a curve. The
// duration is the inner action's.
class ActionEase : public ActionInterval
{
public:
    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The eased progress at t.
    virtual float ease(float t) const = 0;

    ActionInterval* getInnerAction() const { return _inner.get(); }

protected:
    ActionEase() = default;
    // False without an action.
    bool initWithAction(ActionInterval* action);

    RefPtr<ActionInterval> _inner;
};

// The base of the eases with a rate (EaseIn, EaseOut, EaseInOut).
class EaseRateAction : public ActionEase
{
public:
    float getRate() const { return _rate; }

protected:
    EaseRateAction() = default;
    bool initWithAction(ActionInterval* action, float rate);

    float _rate = 1.f;
};

// Starts slowly: progress t^rate.
class EaseIn : public EaseRateAction
{
public:
    // Null without an action.
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    // The reversed action under EaseOut with the same rate. Null when the action has no reverse.
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseIn() = default;
};

// Ends slowly: progress t^(1/rate).
class EaseOut : public EaseRateAction
{
public:
    // Null without an action.
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    // The reversed action under EaseIn with the same rate. Null when the action has no reverse.
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseOut() = default;
};

// Starts and ends slowly: t^rate over the first half, mirrored over the second.
class EaseInOut : public EaseRateAction
{
public:
    // Null without an action.
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;
    // The reversed action, eased the same way. Null when the action has no reverse.
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseInOut() = default;
};

// Eases along a cubic Bezier curve: the eased progress is the Bezier polynomial of t with control
// values p0..p3 (so it starts at p0 and ends at p3; p0 = 0 and p3 = 1 keep the action's ends).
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
