/*
 * Lets one touch at a time choose among the child items, and sets those items out in a column or
 * row. A touch that begins on an item takes the menu from WAITING to TRACKING_TOUCH, moves carry
 * the selection to the item under the touch, and an end or cancel returns to WAITING. Item
 * handlers may change or release the menu, so the touch methods hold a reference to it and update
 * its state before calling them.
 */
#include "engine/menu/Menu.h"

#include "engine/director/Director.h"
#include "engine/ui/TouchTarget.h"

namespace engine
{

Menu* Menu::create()
{
    return createWithItems({});
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items)
{
    auto* menu = new Menu();
    return autoreleasedOrNull(menu, menu->initWithItems(items));
}

bool Menu::init()
{
    return initWithItems({});
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items)
{
    if (!Layer::init())
        return false;
    Size size = Director::getInstance()->getWinSize();
    setPosition(Vec2(size.width / 2, size.height / 2));
    // Rising z values put later items on top; null entries are skipped and use up no value.
    int z = 0;
    for (MenuItem* item : items)
        if (item)
            addChild(item, z++);

    _touchListener = TouchTarget::bind(this);
    return true;
}

MenuItem* Menu::getItemForTouch(const Vec2& worldLocation) const
{
    Vec2 local = convertToNodeSpace(worldLocation);
    const std::vector<Node*>& children = getChildren();
    // The last child drawn is the one on top.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event* event)
{
    if (_state != State::WAITING || !_enabled || !TouchTarget::isShownInTree(this))
        return false;
    MenuItem* item = getItemForTouch(touch->getLocation());
    if (!item)
        return false;
    RefPtr<Menu> self(this);
    _state = State::TRACKING_TOUCH;
    _selectedItem = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event* event)
{
    if (_state != State::TRACKING_TOUCH)
        return;
    RefPtr<Menu> self(this);
    MenuItem* item = getItemForTouch(touch->getLocation());
    if (item == _selectedItem.get())
        return;
    // The item leaves the member before its handler runs, so a handler that ends the tracking does
    // not unselect it a second time.
    if (RefPtr<MenuItem> previous = std::move(_selectedItem))
        previous->unselected();
    // The unselect handler may have ended the touch (the menu left the scene).
    if (_state != State::TRACKING_TOUCH)
        return;
    _selectedItem = item;
    if (item)
        item->selected();
}

void Menu::onTouchEnded(Touch* touch, Event* event)
{
    if (_state != State::TRACKING_TOUCH)
        return;
    RefPtr<Menu> self(this);
    RefPtr<MenuItem> item = std::move(_selectedItem);
    // Decided before unselected() runs, as that handler may move or disable things. The item must
    // still belong to this menu and be the topmost one under the touch; letting go elsewhere only
    // unselects it.
    bool activates =
        item && _enabled && item->getParent() == this && getItemForTouch(touch->getLocation()) == item.get();
    _state = State::WAITING;
    if (!item)
        return;
    item->unselected();
    if (activates)
        item->activate();
}

void Menu::onTouchCancelled(Touch* touch, Event* event)
{
    if (_state != State::TRACKING_TOUCH)
        return;
    RefPtr<Menu> self(this);
    endTracking();
}

void Menu::endTracking()
{
    RefPtr<MenuItem> item = std::move(_selectedItem);
    _state = State::WAITING;
    if (item)
        item->unselected();
}

void Menu::onExit()
{
    // Otherwise a menu removed in the middle of a touch would stay in TRACKING_TOUCH and refuse
    // every later one.
    if (_state == State::TRACKING_TOUCH)
        endTracking();
    Layer::onExit();
}

void Menu::alignItemsVertically(float padding)
{
    // Starting at -padding cancels the one padding too many that the loop adds. Heights of 20 and
    // 30 with padding 10 total 60, so the centres land at 20 and -15. Positions are centres, so
    // the column is balanced only for children anchored in their middle.
    float height = -padding;
    for (Node* child : getChildren())
        height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : getChildren())
    {
        float childHeight = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0.f, y - childHeight / 2));
        y -= childHeight + padding;
    }
}

void Menu::alignItemsHorizontally(float padding)
{
    // Same scheme from left to right: widths of 40 and 60 with padding 10 total 110, which puts
    // the centres at -35 and 25.
    float width = -padding;
    for (Node* child : getChildren())
        width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2;
    for (Node* child : getChildren())
    {
        float childWidth = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + childWidth / 2, 0.f));
        x += childWidth + padding;
    }
}

}  // namespace engine
