/*
 * Sets visibility to the opposite of what it is at update, so a second toggle undoes the first and
 * serves as the reverse.
 */
#include "engine/action/ToggleVisibility.h"

#include "engine/node/Node.h"

namespace engine
{

ToggleVisibility* ToggleVisibility::create()
{
    auto* action = new ToggleVisibility();
    return autoreleasedOrNull(action, true);
}

ToggleVisibility* ToggleVisibility::clone() const
{
    return create();
}

ActionInstant* ToggleVisibility::reverse() const
{
    return create();
}

void ToggleVisibility::update(float t)
{
    if (_target)
        _target->setVisible(!_target->isVisible());
}

}  // namespace engine
