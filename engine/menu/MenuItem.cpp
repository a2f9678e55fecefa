/*
 * Keeps an item's enabled and selected flags and its callback. The base methods only record state;
 * what is drawn in each state is left to subclasses that override them.
 */
#include "engine/menu/MenuItem.h"

#include "engine/base/RefPtr.h"

namespace engine
{

MenuItem* MenuItem::create(const MenuCallback& callback)
{
    auto* item = new MenuItem();
    return autoreleasedOrNull(item, item->initWithCallback(callback));
}

bool MenuItem::initWithCallback(const MenuCallback& callback)
{
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _callback = callback;
    return true;
}

Rect MenuItem::rect() const
{
    return getBoundingBox();
}

void MenuItem::activate()
{
    if (!_enabled || !_callback)
        return;
    RefPtr<MenuItem> self(this);
    // The copy keeps the function object alive while it runs, since setCallback() called from
    // inside would destroy the one in _callback.
    MenuCallback running = _callback;
    running(this);
}

void MenuItem::selected()
{
    _selected = true;
}

void MenuItem::unselected()
{
    _selected = false;
}

void MenuItem::setEnabled(bool enabled)
{
    _enabled = enabled;
}

void MenuItem::setCallback(const MenuCallback& callback)
{
    _callback = callback;
}

}  // namespace engine
