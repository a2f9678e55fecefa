/*
 * An instant action that clears the target's visible flag; the progress value is ignored, and
 * without a target it does nothing.
 */
#include "engine/action/Hide.h"

#include "engine/action/Show.h"
#include "engine/node/Node.h"

namespace engine
{

Hide* Hide::create()
{
    auto* action = new Hide();
    return autoreleasedOrNull(action, true);
}

Hide* Hide::clone() const
{
    return create();
}

ActionInstant* Hide::reverse() const
{
    return Show::create();
}

void Hide::update(float t)
{
    if (_target)
        _target->setVisible(false);
}

}  // namespace engine
