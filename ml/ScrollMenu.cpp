/*
 * Turns touches, wheel notches and arrow keys into button presses or into movement of the clipped
 * children. Movement goes through _scrollOffset: a wished offset is limited by fitPosition, and
 * the children are shifted by the difference that remains. The limits come from the content size,
 * so align() has to run before scrolling has a sensible range. A press is tracked by two pointers:
 * _touchedItem is the button the finger went down on, _selectedItem the one shown pressed now, and
 * both must match on release.
 */
#include "ml/ScrollMenu.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/action/EaseBackOut.h"
#include "engine/action/MoveBy.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerMouse.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "ml/MenuItem.h"
#include "ml/NodeHelpers.h"

namespace
{
// A finger that moves farther than this from where it went down drags the menu.
const float kDragThreshold = 5.f;
// Seconds, for wheel and key steps as well as for the snap after a drag.
const float kScrollDuration = 0.2f;

bool isShownInTree(const engine::Node* node)
{
    // A node's own flag can stay true under a hidden parent, so the whole chain up to the root is
    // asked.
    for (; node; node = node->getParent())
        if (!node->isVisible())
            return false;
    return true;
}
}  // namespace

ScrollMenu::ScrollMenu() = default;

ScrollMenu::~ScrollMenu() = default;

bool ScrollMenu::init()
{
    if (!Scissor<engine::Layer>::init())
        return false;
    engine::Size design = engine::Director::getInstance()->getWinSize();
    setContentSize(design);
    setScissorRect(engine::Vec2(), design);
    setScissorEnabled(false);
    _touchEnabled = true;
    _scrollEnabled = false;

    _touchListener = engine::EventListenerTouchOneByOne::create();
    // A touch that onTouchBegan claims by returning true does not reach the listeners behind the
    // menu.
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    _touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    _touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    _touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    eventDispatcher().addEventListenerWithSceneGraphPriority(_touchListener, this);
    return true;
}

// --- items ---------------------------------------------------------------------------------------------

IntrusivePtr<mlMenuItem> ScrollMenu::push(const std::string& normal, const std::string& selected,
                                          const std::string& disabled, const std::string& font,
                                          const std::string& text, const engine::MenuCallback& callback)
{
    IntrusivePtr<mlMenuItem> item = mlMenuItem::create(normal, selected, disabled, font, text, callback);
    addItem(item);
    return item;
}

IntrusivePtr<mlMenuItem> ScrollMenu::push(const std::string& normal, const std::string& selected,
                                          const std::string& font, const std::string& text,
                                          const engine::MenuCallback& callback)
{
    return push(normal, selected, normal, font, text, callback);
}

IntrusivePtr<mlMenuItem> ScrollMenu::push(const std::string& normal, const std::string& selected,
                                          const engine::MenuCallback& callback)
{
    return push(normal, selected, normal, "", "", callback);
}

IntrusivePtr<mlMenuItem> ScrollMenu::push(const std::string& image, const engine::MenuCallback& callback)
{
    return push(image, image, "", "", "", callback);
}

void ScrollMenu::addItem(engine::MenuItem* item)
{
    TD_ASSERT(item != nullptr);
    addChild(item);
    // This list, not the child list, gives the order for align() and the candidates for touches;
    // the item has no grid position until align() runs.
    _items.emplace_back(item);
}

void ScrollMenu::removeAllItems()
{
    unselect();
    _touchedItem.reset();
    // The list is moved out first, so the menu already counts no items while they are being
    // detached, and the local pointers keep them alive until the loop is done.
    std::vector<IntrusivePtr<engine::MenuItem>> items = std::move(_items);
    _items.clear();
    for (auto& item : items)
        item->removeFromParent();
}

engine::MenuItem* ScrollMenu::getItem(size_t index) const
{
    return index < _items.size() ? _items[index].ptr() : nullptr;
}

engine::MenuItem* ScrollMenu::getItemByName(const std::string& name) const
{
    for (const auto& item : _items)
        if (item->getName() == name)
            return item.ptr();
    return nullptr;
}

engine::Node* ScrollMenu::getChildByName(const std::string& name) const
{
    if (engine::Node* child = _conteiner->getChildByName(name))
        return child;
    return Scissor<engine::Layer>::getChildByName(name);
}

void ScrollMenu::align(int columns)
{
    // One zero side is allowed: a grid of 0 x -80 puts the columns on top of each other but still
    // spaces the rows.
    if (_gridSize.width == 0 && _gridSize.height == 0)
        return;
    _alignedColumns = columns;
    int perRow = columns;
    if (columns < 1)
    {
        engine::log("ScrollMenu::align: menu [%s] asks for %d columns; its items are laid out in one row",
                    getName().c_str(), columns);
        // No index reaches this divisor, so items stay in row 0; a count of 0 would otherwise
        // divide by zero below.
        perRow = INT_MAX;
    }
    const float gw = _gridSize.width, gh = _gridSize.height;
    // The extents start at the origin, so the size includes a gap before the first item: one item
    // spanning 50 to 150 gives a width of 150, not 100.
    float left = 0, right = 0, bottom = 0, top = 0;
    for (size_t i = 0; i < _items.size(); ++i)
    {
        engine::MenuItem* item = _items[i];
        int column = static_cast<int>(i % static_cast<size_t>(perRow));
        int row = static_cast<int>(i / static_cast<size_t>(perRow));
        // The centre of the cell. With 3 columns and a grid of 100 x -80, item 4 is in column 1,
        // row 1, and gets (150, -120) before the start position is added.
        engine::Vec2 position(column * gw + gw / 2, row * gh + gh / 2);
        item->setPosition(position + _alignedStartPosition);

        const engine::Vec2& p = item->getPosition();
        const engine::Size& size = item->getContentSize();
        const engine::Vec2& anchor = item->getAnchorPoint();
        left = std::min(left, p.x - size.width * anchor.x);
        right = std::max(right, p.x + size.width * (1 - anchor.x));
        bottom = std::min(bottom, p.y - size.height * anchor.y);
        top = std::max(top, p.y + size.height * (1 - anchor.y));
    }
    // fitPosition takes the scroll range from this size, and the bar's place depends on it too,
    // hence the refresh after it.
    setContentSize(engine::Size(right - left, top - bottom));
    refreshIndicator();
}

// --- scrolling -----------------------------------------------------------------------------------------

void ScrollMenu::setMouseScrollEnabled(bool on)
{
    // Without this check, enabling twice would register a second pair of listeners and lose the
    // pointers needed to remove the first.
    if (on == _mouseScrollEnabled)
        return;
    _mouseScrollEnabled = on;
    if (!on)
    {
        eventDispatcher().removeEventListener(_mouseListener);
        eventDispatcher().removeEventListener(_keyboardListener);
        _mouseListener.reset();
        _keyboardListener.reset();
        return;
    }
    _mouseListener = engine::EventListenerMouse::create();
    _mouseListener->onMouseScroll = [this](engine::EventMouse* event) { onMouseScroll(event->getScrollY()); };
    eventDispatcher().addEventListenerWithSceneGraphPriority(_mouseListener, this);

    _keyboardListener = engine::EventListenerKeyboard::create();
    // Acting on release gives one step per key press, however long the key is held.
    _keyboardListener->onKeyReleased = [this](engine::EventKeyboard::KeyCode key, engine::Event*)
    {
        using Key = engine::EventKeyboard::KeyCode;
        // The signs are multiplied by the grid size later. Left with a grid width of 100 moves the
        // content 100 to the right; up with a grid height of -80 moves it 80 down, showing the
        // rows above.
        if (key == Key::KEY_LEFT_ARROW)
            onArrowKey(1, 0);
        else if (key == Key::KEY_RIGHT_ARROW)
            onArrowKey(-1, 0);
        else if (key == Key::KEY_UP_ARROW)
            onArrowKey(0, 1);
        else if (key == Key::KEY_DOWN_ARROW)
            onArrowKey(0, -1);
    };
    eventDispatcher().addEventListenerWithSceneGraphPriority(_keyboardListener, this);
}

// Desktop convention: turning the wheel towards the player (negative y) shows what lies further down
// (or further right, for a menu that scrolls only sideways). On a grid, every notch moves by whole cells,
// at least one, so the menu rests on an aligned stop.
void ScrollMenu::onMouseScroll(float wheelY)
{
    if (!_scrollEnabled || wheelY == 0.f)
        return;
    engine::Vec2 delta;
    float cell = 0.f;
    // The vertical axis wins when both may scroll; sideways movement by wheel needs vertical
    // scrolling to be off.
    if (_allowScrollY)
    {
        delta = engine::Vec2(0, -wheelY * _mouseScrollSpeed);
        cell = _gridSize.height;
    }
    else if (_allowScrollX)
    {
        delta = engine::Vec2(wheelY * _mouseScrollSpeed, 0);
        cell = _gridSize.width;
    }
    // Without a grid on this axis there is no stop to rest on, so the content moves by the plain
    // wheel distance.
    if (cell == 0.f)
    {
        scrollMoved(delta, true);
        return;
    }
    // A row laid downwards (negative grid height) comes into view when the content moves up.
    const float along = _allowScrollY ? delta.y : delta.x;
    // With speed 50 and a grid height of -80, a wheel value of -1 gives 50 / 80 = 0.625, rounded
    // to 1 cell; -3 gives 1.875, so 2 cells. The minimum of 1 keeps a small turn from snapping
    // back to where it began.
    const float cells = std::max(1.f, std::round(std::abs(along) / std::abs(cell)));
    // The absolute values dropped the direction, so it is taken from the wheel movement again and
    // not from the sign of the grid.
    const float step = std::copysign(cells * std::abs(cell), along);
    scrollToStop(_allowScrollY ? engine::Vec2(0, step) : engine::Vec2(step, 0));
}

void ScrollMenu::onArrowKey(int dx, int dy)
{
    if (!_scrollEnabled)
        return;
    scrollToStop(engine::Vec2(dx * _gridSize.width, dy * _gridSize.height));
}

void ScrollMenu::scrollToStop(const engine::Vec2& delta)
{
    engine::Vec2 allowed(_allowScrollX ? delta.x : 0.f, _allowScrollY ? delta.y : 0.f);
    // scrollMoved expects a difference, so the current offset is subtracted from the snapped
    // target.
    scrollMoved(fitPositionByGrid(_scrollOffset + allowed) - _scrollOffset, true);
}

bool ScrollMenu::isPositiveDirection() const
{
    // The vertical axis is asked first, so with both axes allowed the grid height alone decides.
    if (_allowScrollY)
        return _gridSize.height > 0;
    if (_allowScrollX)
        return _gridSize.width > 0;
    return true;
}

engine::Vec2 ScrollMenu::fitPosition(const engine::Vec2& offset) const
{
    const engine::Size& content = getContentSize();
    // Frame minus content is negative when the content is larger. For a frame height of 300 and
    // content of 500 it is -200: the vertical offset then runs from -200 to 0 for rows laid
    // upwards and from 0 to 200 for rows laid downwards. Content shorter than the frame is held at
    // 0.
    engine::Vec2 v(_frame.size.width - content.width, _frame.size.height - content.height);
    if (isPositiveDirection())
        return engine::Vec2(std::min(0.f, std::max(v.x, offset.x)), std::min(0.f, std::max(v.y, offset.y)));
    return engine::Vec2(std::max(0.f, std::min(v.x, offset.x)), std::max(0.f, std::min(-v.y, offset.y)));
}

engine::Vec2 ScrollMenu::fitPositionByGrid(const engine::Vec2& offset) const
{
    const engine::Size& content = getContentSize();
    const float gw = _gridSize.width, gh = _gridSize.height;
    engine::Vec2 result = offset;
    if (gw != 0 && _allowScrollX)
    {
        float farEnd = _frame.size.width - content.width;
        // Rounds to the nearest cell: with a width of 100, -130 becomes -100 and -160 becomes
        // -200. The far end is exempt because it need not be a multiple of the grid, and a menu
        // dragged there would jump back. The exact comparison works since fitPosition computes the
        // end in the same way.
        if (result.x != farEnd)
            result.x = -gw * std::trunc(-result.x / gw + 0.5f);
    }
    if (gh != 0 && _allowScrollY)
    {
        float farEnd = _frame.size.height - content.height;
        if (gh < 0)
            farEnd = -farEnd;
        // Offset and grid height have opposite signs inside the range, so the quotient is not
        // negative and adding 0.5 rounds it properly. For a height of -80, an offset of 130 gives
        // 1.625, then 2 cells, so 160.
        if (result.y != farEnd)
            result.y = -gh * std::trunc(-result.y / gh + 0.5f);
    }
    // Rounding can pass the end. With a range of 0 to 200 and rows of -80, a step from 160 asks
    // for 240 and is brought back to 200.
    return fitPosition(result);
}

void ScrollMenu::scrollMoved(const engine::Vec2& delta, bool animated)
{
    engine::Vec2 allowed(_allowScrollX ? delta.x : 0.f, _allowScrollY ? delta.y : 0.f);
    engine::Vec2 offset = fitPosition(_scrollOffset + allowed);
    // What is left after fitting, not the requested delta, moves the children; this keeps them in
    // step with the offset at the ends.
    engine::Vec2 shift = offset - _scrollOffset;
    // Takes the final value before the animation has run, so another wheel notch within that time
    // counts from the target and not from where the children are.
    _scrollOffset = offset;
    if (shift != engine::Vec2())
    {
        std::vector<engine::Node*> children = getChildren();
        for (engine::Node* child : children)
        {
            if (animated)
                child->runAction(engine::MoveBy::create(kScrollDuration, shift));
            else
                child->setPosition(child->getPosition() + shift);
        }
    }
    refreshIndicator();
}

void ScrollMenu::scrollEnded()
{
    engine::Vec2 target = fitPositionByGrid(_scrollOffset);
    engine::Vec2 shift = target - _scrollOffset;
    if (shift != engine::Vec2())
    {
        std::vector<engine::Node*> children = getChildren();
        // An action drives a single target, so a new one is created for each child.
        for (engine::Node* child : children)
            child->runAction(engine::EaseBackOut::create(engine::MoveBy::create(kScrollDuration, shift)));
    }
    _scrollOffset = target;
    // The next touch has to begin as a possible press; left set, this flag would make its first
    // movement scroll without passing the threshold.
    _scrolling = false;
    refreshIndicator();
}

void ScrollMenu::refreshIndicator()
{
    // The bar may be added after init(), so it is looked up on each refresh until found and then
    // kept.
    if (!_scrollIndicator)
    {
        if (engine::Node* holder = getChildByName("scroll_indicator"))
            _scrollIndicator = getNodeByPath(holder, "bar");
        if (!_scrollIndicator)
            return;
    }
    if (!_allowScrollY)
    {
        _scrollIndicator->setPosition(engine::Vec2());
        return;
    }
    const float contentHeight = getContentSize().height;
    const float visibleHeight = _frame.size.height;
    const float barHeight = _scrollIndicator->getContentSize().height;
    // With a start of 0, a bar of 60, a frame of 300 and content of 500 laid downwards, y is -30
    // at offset 0 and -30 - 200 / 200 * 240 = -270 at offset 200.
    float y = _alignedStartPosition.y - barHeight / 2;
    // Equal heights leave nothing to scroll and would divide by zero.
    if (contentHeight != visibleHeight)
        y -= _scrollOffset.y / (contentHeight - visibleHeight) * (visibleHeight - barHeight);
    _scrollIndicator->setPosition(engine::Vec2(0, y));
}

// --- touches -------------------------------------------------------------------------------------------

engine::MenuItem* ScrollMenu::itemForTouch(const engine::Touch* touch) const
{
    const engine::Vec2& world = touch->getLocation();
    // A button scrolled out of the rectangle keeps its place in the container and could still be
    // hit there. The rectangle is tested in the layer's coordinates, the items in the container's.
    if (_scrollEnabled && !checkTouchInScissorArea(convertToNodeSpace(world)))
        return nullptr;
    engine::Vec2 local = _conteiner->convertToNodeSpace(world);
    for (auto it = _items.rbegin(); it != _items.rend(); ++it)
    {
        engine::MenuItem* item = *it;
        if (item->getParent() == _conteiner.ptr() && checkPointInNode(item, local))
            return item;
    }
    return nullptr;
}

void ScrollMenu::select(engine::MenuItem* item)
{
    unselect();
    _selectedItem = item;
    item->selected();
}

void ScrollMenu::unselect()
{
    // The member is emptied before the item is told, so code run by unselected() finds no
    // selection, and the local pointer keeps the item alive meanwhile.
    if (IntrusivePtr<engine::MenuItem> item = std::move(_selectedItem))
        item->unselected();
}

bool ScrollMenu::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    if (!_touchEnabled || !isShownInTree(this))
        return false;
    IntrusivePtr<ScrollMenu> self(this);
    _touchedItem = itemForTouch(touch);
    if (_touchedItem)
        select(_touchedItem);
    // Without scrolling, a touch between buttons is left to whatever lies behind. With scrolling
    // the whole rectangle claims it, since a drag may start in a gap.
    if (!_scrollEnabled)
        return _touchedItem != nullptr;
    return checkTouchInScissorArea(convertToNodeSpace(touch->getLocation()));
}

void ScrollMenu::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    if (!_touchEnabled)
        return;
    IntrusivePtr<ScrollMenu> self(this);
    // The distance is measured from where the finger went down: (3, 4) away is exactly 5 and still
    // a press, (3, 5) is about 5.8 and drags. Forgetting _touchedItem means that this touch can no
    // longer activate a button.
    if (_scrollEnabled && !_scrolling &&
        touch->getLocation().distance(touch->getStartLocation()) > kDragThreshold)
    {
        _scrolling = true;
        unselect();
        _touchedItem.reset();
    }
    // Uses the movement since the last event, so the way covered before the drag began is not made
    // up.
    if (_scrolling)
        scrollMoved(touch->getDelta(), false);
    engine::MenuItem* item = itemForTouch(touch);
    // A finger that slides off its button without dragging releases it but leaves _touchedItem
    // set, so sliding back presses it again.
    if (_selectedItem && item != _selectedItem.ptr())
        unselect();
    if (item && item == _touchedItem.ptr() && !_selectedItem)
        select(item);
}

void ScrollMenu::onTouchEnded(engine::Touch* touch, engine::Event*)
{
    if (!_touchEnabled)
        return;
    // The item's callback may drop the last outside reference to this menu; this one holds it
    // until the function returns.
    IntrusivePtr<ScrollMenu> self(this);
    if (_scrolling)
        scrollEnded();
    IntrusivePtr<engine::MenuItem> item = itemForTouch(touch);
    // Press state is cleared before activate(), so a callback that empties or reuses the menu
    // starts from a finished touch. The local pointers keep the item alive through its own
    // callback. After a drag this one is null, and nothing is activated.
    IntrusivePtr<engine::MenuItem> touched = std::move(_touchedItem);
    bool activates = item && item == touched && item == _selectedItem;
    unselect();
    if (activates)
        item->activate();
}

void ScrollMenu::onTouchCancelled(engine::Touch*, engine::Event*)
{
    if (!_touchEnabled)
        return;
    IntrusivePtr<ScrollMenu> self(this);
    // A cancelled drag still settles on the grid; it merely activates nothing.
    if (_scrolling)
        scrollEnded();
    unselect();
    _touchedItem.reset();
}
