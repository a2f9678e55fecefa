#pragma once
// The base of every action. Subclasses: ActionInstant (done after its first step), ActionInterval
// (runs for a duration), and infinite actions (RepeatForever; never done by themselves).
#include "engine/base/Ref.h"

namespace engine
{
class Node;

class Action : public Ref
{
public:
    static constexpr int INVALID_TAG = -1;

    // A new autoreleased copy, not started.
    virtual Action* clone() const = 0;
    // A new autoreleased action that plays this one backwards; null where there is no reverse.
    virtual Action* reverse() const = 0;
    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    // Called once when the action finishes or is stopped; the target is cleared.
    virtual void stop();
    // Advances by dt seconds; the action manager calls it once per frame.
    virtual void step(float dt) = 0;
    // Applies progress t in [0, 1].
    virtual void update(float t) {}

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

}  // namespace engine
