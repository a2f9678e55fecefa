#pragma once
// A touchable item of a Menu: the menu selects it while a finger is on it and activates it when the finger
// is lifted over it. Activation calls the callback with the item as sender.
#include <functional>

#include "engine/node/Node.h"

namespace engine
{

using MenuCallback = std::function<void(Ref* sender)>;

class MenuItem : public Node
{
public:
    static MenuItem* create(const MenuCallback& callback = nullptr);
    bool initWithCallback(const MenuCallback& callback);

    // The touch area, in the parent's coordinates; by default the bounding box.
    virtual Rect rect() const;
    // Calls the callback when enabled. The item is retained meanwhile, so the callback may remove or
    // release it (or its menu), or replace the callback.
    virtual void activate();
    // A finger went down on the item / left it or was lifted.
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    bool isSelected() const { return _selected; }
    virtual void setCallback(const MenuCallback& callback);
    const MenuCallback& getCallback() const { return _callback; }

protected:
    MenuItem() = default;

    MenuCallback _callback;
    bool _enabled = true;
    bool _selected = false;
};

}  // namespace engine
