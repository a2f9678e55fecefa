#pragma once
// Waits; does nothing to the target.
#include "engine/action/ActionInterval.h"

namespace engine
{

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

}  // namespace engine
