#pragma once
// Removes the target from its parent, by default with cleanup (its actions and timers stop, this one
// included). Safe while the target is being stepped: the action manager keeps the node alive until
// the end of the frame, and a container this runs in finishes the frame's parts first.
#include "engine/action/ActionInstant.h"

namespace engine
{

class RemoveSelf : public ActionInstant
{
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    // Null: a removal cannot be undone.
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    RemoveSelf() = default;

private:
    bool _cleanup = true;
};

}  // namespace engine
