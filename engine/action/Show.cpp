/*
 * Makes the target visible when updated and gives Hide as its reverse; without a target it does
 * nothing.
 */
#include "engine/action/Show.h"

#include "engine/action/Hide.h"
#include "engine/node/Node.h"

namespace engine
{

Show* Show::create()
{
    auto* action = new Show();
    return autoreleasedOrNull(action, true);
}

Show* Show::clone() const
{
    return create();
}

ActionInstant* Show::reverse() const
{
    return Hide::create();
}

void Show::update(float t)
{
    if (_target)
        _target->setVisible(true);
}

}  // namespace engine
