#pragma once
// Jumps the target to a point in `jumps` hops of `height`; it ends exactly there.
#include "engine/action/JumpBy.h"

namespace engine
{

class JumpTo : public JumpBy
{
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool init(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    // Null: where the jump started is known only once it runs.
    JumpTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpTo() = default;

private:
    Vec2 _to;
    Vec2 _from;
};

}  // namespace engine
