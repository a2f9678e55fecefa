#pragma once
// Moves the target in a straight line to a point; it ends exactly there.
#include "engine/action/ActionInterval.h"

namespace engine
{

class MoveTo : public ActionInterval
{
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    MoveTo* clone() const override;
    // Null: where the move started is known only once it runs.
    MoveTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo() = default;

private:
    Vec2 _from;
    Vec2 _to;
};

}  // namespace engine
