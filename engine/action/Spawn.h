#pragma once
// Parts run at the same time; the duration is the longest part's. A shorter part is padded with a
// wait after it, so it ends (and is stopped) at its own time.
#include <vector>

#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine
{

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
    const std::vector<RefPtr<FiniteTimeAction>>& getActions() const { return _actions; }

protected:
    Spawn() = default;

private:
    std::vector<RefPtr<FiniteTimeAction>> _actions;
};

}  // namespace engine
