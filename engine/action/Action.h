#pragma once
// The base of every action. Three kinds: instant actions (done after their first step), interval
// actions (run for a duration) and infinite actions (RepeatForever; never done by themselves).
// The action manager starts an action with startWithTarget, steps it once per frame and stops it when
// it is done; containers (Sequence, Spawn, Repeat, the eases) drive their parts through update(t).
#include "engine/base/Ref.h"
#include "engine/base/SmallObjectPool.h"

namespace engine
{
class Node;

enum class ActionKind
{
    Instant,
    Interval,
    Infinite,
};

class Action : public Ref
{
public:
    static constexpr int INVALID_TAG = -1;

    // Packed with other actions (SmallObjectPool): a frame steps them all.
    static void* operator new(size_t size) { return SmallObjectPool::allocate(size); }
    static void operator delete(void* object, size_t size) { SmallObjectPool::free(object, size); }

    // A new autoreleased copy, not started; the tag is not copied.
    virtual Action* clone() const = 0;
    // A new autoreleased action that plays this one backwards; null where there is no reverse.
    virtual Action* reverse() const = 0;
    virtual ActionKind kind() const = 0;
    bool isInstant() const { return kind() == ActionKind::Instant; }
    bool isInfinite() const { return kind() == ActionKind::Infinite; }
    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    // Called once when the action finishes or is stopped; the target is cleared.
    virtual void stop();
    // Advances by dt seconds; the action manager calls it once per frame.
    virtual void step(float dt) = 0;
    // Applies progress t in [0, 1] (eases may pass values a little outside).
    virtual void update(float t) {}

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;
    // Held by an action while it runs other actions (its parts): a stop that comes meanwhile (a part
    // cleans up the node, a callback stops all actions) is kept until the guard ends, so the parts
    // that the frame reaches still run. Such an action begins its stop() with `if (holdStop()) return;`.
    class StopGuard
    {
    public:
        explicit StopGuard(Action& action) : _action(action) { ++_action._guardDepth; }
        ~StopGuard();
        StopGuard(const StopGuard&) = delete;
        StopGuard& operator=(const StopGuard&) = delete;

    private:
        Action& _action;
    };
    // True (and the stop kept for later) while a StopGuard is alive.
    bool holdStop();

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;

private:
    int _guardDepth = 0;
    bool _stopHeld = false;
};

}  // namespace engine
