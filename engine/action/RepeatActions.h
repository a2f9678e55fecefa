#pragma once
// Actions that run another action again and again. Bad data cannot stall a frame: a repeat runs at
// most kMaxPassesPerStep passes in one step (the time of further passes is dropped), and a pass no
// longer than the time tolerance counts as one of zero length.
#include "engine/action/Action.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/FiniteTimeAction.h"
#include "engine/base/RefPtr.h"

namespace engine
{

// Runs an action `times` times in a row, restarting it for each pass (so a MoveBy moves on); the
// duration is times x its duration. Time a finished pass did not use goes to the next pass. Eased
// time that goes back before the current pass puts the current pass back to its start.
inline constexpr unsigned kMaxPassesPerStep = 1000;

class Repeat : public ActionInterval
{
public:
    // Null without an action; 0 times does nothing.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    // The reversed action repeated as often; null when it has no reverse.
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    FiniteTimeAction* getInnerAction() const { return _inner.get(); }
    unsigned getTimes() const { return _times; }

protected:
    Repeat() = default;

private:
    unsigned passesFinished(float time) const;
    void startPass();
    void stopPass();

    RefPtr<FiniteTimeAction> _inner;
    unsigned _times = 0;
    // Passes finished so far; the current pass is started when _innerStarted.
    unsigned _finished = 0;
    bool _innerStarted = false;
};

// Runs an action again and again, restarting it for each pass; never done by itself (stop it, or
// remove its node). Time a finished pass did not use goes to the next pass; an action of zero
// (or tiny) duration runs once per frame.
class RepeatForever : public Action
{
public:
    // Null without an action.
    static RepeatForever* create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action);
    RepeatForever* clone() const override;
    // The reversed action repeated; null when it has no reverse.
    RepeatForever* reverse() const override;
    ActionKind kind() const override { return ActionKind::Infinite; }
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    FiniteTimeAction* getInnerAction() const { return _inner.get(); }

protected:
    RepeatForever() = default;

private:
    void restartPass();

    RefPtr<FiniteTimeAction> _inner;
    // Seconds into the current pass.
    double _passTime = 0.0;
};

}  // namespace engine
