#pragma once
// Runs an action `times` times in a row, restarting it for each pass (so a MoveBy moves on); the
// duration is times x its duration. Time a finished pass did not use goes to the next pass. Eased
// time that goes back before the current pass puts the current pass back to its start.
#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine
{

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

}  // namespace engine
