#pragma once
// A clipped menu of buttons laid out on a grid (factory key "scrollmenu"). With scrolling enabled the
// player drags the buttons; on release they snap to whole grid cells. A finger that moves more than 5
// units from where it went down starts a drag and no longer presses a button; a finger lifted over the
// button it went down on activates it. An optional scroll bar (the node "scroll_indicator/bar") follows
// the vertical scrolling. On desktops the wheel (turned towards the player: further down) and the arrow
// keys scroll too, by whole cells (setMouseScrollEnabled).
//
// A negative grid height lays the rows downwards.
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/menu/MenuItem.h"
#include "engine/node/Layer.h"
#include "ml/IntrusivePtr.h"
#include "ml/Scissor.h"

namespace engine
{
class Event;
class EventListenerKeyboard;
class EventListenerMouse;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

class mlMenuItem;

class ScrollMenu : public Scissor<engine::Layer>
{
public:
    TD_DECLARE_CREATE(ScrollMenu)
    ScrollMenu();
    ~ScrollMenu() override;

    // Content and scissor rectangle of the design resolution's size, clipping off, touches on,
    // scrolling off.
    bool init() override;

    // A new button added with addItem; the shorter forms as mlMenuItem::create.
    IntrusivePtr<mlMenuItem> push(const std::string& normal, const std::string& selected,
                                  const std::string& disabled, const std::string& font,
                                  const std::string& text, const engine::MenuCallback& callback);
    IntrusivePtr<mlMenuItem> push(const std::string& normal, const std::string& selected,
                                  const std::string& font, const std::string& text,
                                  const engine::MenuCallback& callback);
    IntrusivePtr<mlMenuItem> push(const std::string& normal, const std::string& selected,
                                  const engine::MenuCallback& callback);
    IntrusivePtr<mlMenuItem> push(const std::string& image, const engine::MenuCallback& callback);
    // Adds the item as a clipped child.
    void addItem(engine::MenuItem* item);
    void removeAllItems();
    size_t getItemsCount() const { return _items.size(); }
    engine::MenuItem* getItem(size_t index) const;
    // The first item of that name, or null.
    engine::MenuItem* getItemByName(const std::string& name) const;
    // Among the clipped children first, then among the layer's own.
    engine::Node* getChildByName(const std::string& name) const;
    template <class T>
    T* getChildByName(const std::string& name) const
    {
        return dynamic_cast<T*>(getChildByName(name));
    }

    // Item i goes to column i mod columns, row i div columns; the content size becomes the items' extent.
    // Nothing happens while the grid size is 0 x 0.
    void align(int columns);

    void setScrollEnabled(bool on) { _scrollEnabled = on; }
    bool isScrollEnabled() const { return _scrollEnabled; }
    void setTouchEnabled(bool on) { _touchEnabled = on; }
    bool isTouchEnabled() const { return _touchEnabled; }
    void setEnabled(bool on) { setTouchEnabled(on); }
    bool isEnabled() const { return isTouchEnabled(); }
    // Wheel and arrow keys (desktop).
    void setMouseScrollEnabled(bool on);
    bool isMouseScrollEnabled() const { return _mouseScrollEnabled; }

    // How far the content has been moved.
    const engine::Vec2& getScrollOffset() const { return _scrollOffset; }
    bool isScrolling() const { return _scrolling; }
    // The offset kept inside the area that the content may be moved over.
    engine::Vec2 fitPosition(const engine::Vec2& offset) const;
    // The offset moved to the nearest whole grid cell on the axes that scroll, then fitted.
    engine::Vec2 fitPositionByGrid(const engine::Vec2& offset) const;

    virtual int getAlignedColums() const { return _alignedColumns; }
    virtual void setAlignedColums(int columns) { _alignedColumns = columns; }
    virtual bool getAllowScrollByX() const { return _allowScrollX; }
    virtual void setAllowScrollByX(bool on) { _allowScrollX = on; }
    virtual bool getAllowScrollByY() const { return _allowScrollY; }
    virtual void setAllowScrollByY(bool on) { _allowScrollY = on; }
    virtual const engine::Size& getGrisSize() const { return _gridSize; }
    virtual void setGrisSize(const engine::Size& size) { _gridSize = size; }
    virtual const engine::Vec2& getAlignedStartPosition() const { return _alignedStartPosition; }
    virtual void setAlignedStartPosition(const engine::Vec2& position) { _alignedStartPosition = position; }
    virtual float getMouseScrollSpeed() const { return _mouseScrollSpeed; }
    virtual void setMouseScrollSpeed(float speed) { _mouseScrollSpeed = speed; }

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

protected:
    // Moves the offset by `delta` (fitted) and every clipped child with it, at once or in 0.2 s.
    void scrollMoved(const engine::Vec2& delta, bool animated);
    // Snaps to the grid with a slight overshoot.
    void scrollEnded();
    void refreshIndicator();
    // The item under the touch, from the last added; none outside the rectangle while scrolling is on.
    engine::MenuItem* itemForTouch(const engine::Touch* touch) const;
    void select(engine::MenuItem* item);
    void unselect();
    // Positive: content laid upwards and rightwards from the origin.
    bool isPositiveDirection() const;

private:
    void onMouseScroll(float wheelY);
    void onArrowKey(int dx, int dy);
    // Animated to the aligned stop nearest to the offset moved by `delta`.
    void scrollToStop(const engine::Vec2& delta);

    bool _touchEnabled = false;
    bool _scrollEnabled = false;
    bool _mouseScrollEnabled = false;
    IntrusivePtr<engine::MenuItem> _selectedItem;
    IntrusivePtr<engine::MenuItem> _touchedItem;
    std::vector<IntrusivePtr<engine::MenuItem>> _items;
    bool _scrolling = false;
    engine::Vec2 _scrollOffset;
    int _alignedColumns = 99999;
    bool _allowScrollX = true;
    bool _allowScrollY = true;
    engine::Size _gridSize;
    engine::Vec2 _alignedStartPosition;
    float _mouseScrollSpeed = 50.f;
    IntrusivePtr<engine::Node> _scrollIndicator;
    IntrusivePtr<engine::EventListenerTouchOneByOne> _touchListener;
    IntrusivePtr<engine::EventListenerMouse> _mouseListener;
    IntrusivePtr<engine::EventListenerKeyboard> _keyboardListener;
};
