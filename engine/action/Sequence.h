#pragma once
// Parts run one after the other; the duration is the sum. Time a finished part did not use goes to
// the next part in the same frame. Each part is started when reached and stopped when the sequence
// moves past it (the last part when the sequence stops). Eased time that goes back before the
// started part holds that part at its start until the time comes back (earlier parts are not
// replayed), so the sequence still ends where it would without the ease.
#include <vector>

#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine
{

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

    const std::vector<RefPtr<FiniteTimeAction>>& getActions() const { return _actions; }

protected:
    Sequence() = default;

private:
    size_t firstUnfinished(float time) const;
    void finishUpTo(size_t index, Node* target);
    // False when the started part is held at its start instead.
    bool goBackTo(size_t index);
    void startPart(size_t index, Node* target);
    void stopLive();

    std::vector<RefPtr<FiniteTimeAction>> _actions;
    // The end time of each part.
    std::vector<float> _ends;
    // Parts before _index are finished; _live is the started part not yet stopped (or none).
    size_t _index = 0;
    size_t _live = static_cast<size_t>(-1);
};

}  // namespace engine
