#pragma once
// A layer of menu items that routes touches to them. Its one-by-one touch listener (scene-graph priority,
// swallowing) takes a touch that begins on an item: the topmost visible, enabled item whose rect()
// contains the touch in the menu's coordinates, while the menu and all its ancestors are visible and the
// menu is enabled. Moving re-selects the item under the finger (or none); lifting the finger activates
// the selected item when it is still under the finger; a cancelled touch only unselects. One finger at a
// time. Children that are not items are drawn but take no touches.
//
// Like every layer its origin stands on its position; it covers the window and starts at its centre.
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/menu/MenuItem.h"
#include "engine/node/Layer.h"

namespace engine
{
class Event;
class EventListenerTouchOneByOne;
class Touch;

class Menu : public Layer
{
public:
    enum class State
    {
        WAITING,
        TRACKING_TOUCH,
    };

    static Menu* create();
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    bool init() override;
    bool initWithItems(const std::vector<MenuItem*>& items);

    // A disabled menu takes no new touches and activates nothing.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    State getState() const { return _state; }
    MenuItem* getSelectedItem() const { return _selectedItem.get(); }

    // Stacks the children top to bottom (left to right) around the menu's origin, `padding` apart.
    void alignItemsVertically(float padding = 5.f);
    void alignItemsHorizontally(float padding = 5.f);
    void alignItemsVerticallyWithPadding(float padding) { alignItemsVertically(padding); }
    void alignItemsHorizontallyWithPadding(float padding) { alignItemsHorizontally(padding); }

    // The item that takes a touch at this world location, or null.
    virtual MenuItem* getItemForTouch(const Vec2& worldLocation) const;

    // Leaving the scene ends a touch in progress (the item is unselected).
    void onExit() override;

protected:
    friend class TouchTarget;
    Menu() = default;
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // Unselects the selected item (if any) and waits for the next touch.
    void endTracking();

    EventListenerTouchOneByOne* _touchListener = nullptr;
    RefPtr<MenuItem> _selectedItem;
    State _state = State::WAITING;
    bool _enabled = true;
};

}  // namespace engine
