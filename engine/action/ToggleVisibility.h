#pragma once
// Flips the target's visibility.
#include "engine/action/ActionInstant.h"

namespace engine
{

class ToggleVisibility : public ActionInstant
{
public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;
    // Another toggle.
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    ToggleVisibility() = default;
};

}  // namespace engine
