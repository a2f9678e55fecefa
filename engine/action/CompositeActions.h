#pragma once
// Actions made of other actions: in a row, at once, on another node, and waits.
#include <span>
#include <vector>

#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/base/SmallVector.h"
#include "engine/node/Node.h"

namespace engine
{

// Waits; does nothing to the target.
class DelayTime : public ActionInterval
{
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    // Another wait of the same length.
    DelayTime* reverse() const override;

protected:
    DelayTime() = default;
};

// Parts run one after the other; the duration is the sum. Time a finished part did not use goes to
// the next part in the same frame. Each part is started when reached and stopped when the sequence
// moves past it (the last part when the sequence stops). Eased time that goes back before the
// started part holds that part at its start until the time comes back (earlier parts are not
// replayed), so the sequence still ends where it would without the ease.
class Sequence : public ActionInterval
{
public:
    // Null when a part is null; no parts make an action that does nothing.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest*... rest)
    {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }

    bool init(const std::vector<FiniteTimeAction*>& actions);
    Sequence* clone() const override;
    // The reversed parts in reverse order; null when a part has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    std::span<const RefPtr<FiniteTimeAction>> getActions() const { return _actions; }

protected:
    Sequence() = default;

private:
    size_t firstUnfinished(float time) const;
    void finishUpTo(size_t index, Node* target);
    // False when the started part is held at its start instead.
    bool goBackTo(size_t index);
    void startPart(size_t index, Node* target);
    void stopLive();

    // Two parts inside the object: a frame of the usual sequence follows no pointer to reach them.
    SmallVector<RefPtr<FiniteTimeAction>, 2> _actions;
    // The end time of each part.
    SmallVector<float, 2> _ends;
    // Parts before _index are finished; _live is the started part not yet stopped (or none).
    size_t _index = 0;
    size_t _live = static_cast<size_t>(-1);
};

// Parts run at the same time; the duration is the longest part's. A shorter part is padded with a
// wait after it, so it ends (and is stopped) at its own time.
class Spawn : public ActionInterval
{
public:
    // Null when a part is null; no parts make an action that does nothing.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest*... rest)
    {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }

    bool init(const std::vector<FiniteTimeAction*>& actions);
    Spawn* clone() const override;
    // The reversed parts, a shorter one waiting first; null when a part has no reverse.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    // The parts as run, shorter ones padded.
    std::span<const RefPtr<FiniteTimeAction>> getActions() const { return _actions; }

protected:
    Spawn() = default;

private:
    SmallVector<RefPtr<FiniteTimeAction>, 2> _actions;
};

// Runs an action on another node than the one it is run on (for example inside a Sequence of the
// first node). The other node is kept alive while this action exists.
class TargetedAction : public ActionInterval
{
public:
    // Null without a target or an action.
    static TargetedAction* create(Node* target, FiniteTimeAction* action);
    bool init(Node* target, FiniteTimeAction* action);
    TargetedAction* clone() const override;
    // The reversed action on the same node; null when it has no reverse.
    TargetedAction* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    Node* getForcedTarget() const { return _forcedTarget.get(); }
    FiniteTimeAction* getInnerAction() const { return _inner.get(); }

protected:
    TargetedAction() = default;

private:
    RefPtr<Node> _forcedTarget;
    RefPtr<FiniteTimeAction> _inner;
};

}  // namespace engine
