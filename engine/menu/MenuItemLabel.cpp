/*
 * Shows one node as the face of a menu item and takes over its size in setLabel() and setString().
 * Disabling saves the node's colour before painting it in the disabled one, and enabling paints it
 * with the saved colour.
 */
#include "engine/menu/MenuItemLabel.h"

#include "engine/label/Label.h"

namespace engine
{

MenuItemLabel* MenuItemLabel::create(Node* label, const MenuCallback& callback)
{
    auto* item = new MenuItemLabel();
    return autoreleasedOrNull(item, item->initWithLabel(label, callback));
}

bool MenuItemLabel::initWithLabel(Node* label, const MenuCallback& callback)
{
    if (!initWithCallback(callback))
        return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label)
{
    if (label == _label.get())
        return;
    // The old node is detached while _label still holds it; one that has moved to another parent
    // is left there.
    if (_label && _label->getParent() == this)
        removeChild(_label.get(), true);
    _label = label;
    if (!label)
        return;
    if (label->getParent() != this)
        addChild(label);
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(Vec2());
    setContentSize(label->getContentSize());
}

void MenuItemLabel::setString(const std::string& text)
{
    auto* label = dynamic_cast<Label*>(_label.get());
    if (!label)
        return;
    label->setString(text);
    setContentSize(label->getContentSize());
}

void MenuItemLabel::setDisabledColor(const Color3B& color)
{
    _disabledColor = color;
    if (!_enabled && _label)
        _label->setColor(color);
}

void MenuItemLabel::setEnabled(bool enabled)
{
    // Without this return a second disabling would save the disabled colour as the enabled one.
    if (_enabled == enabled)
        return;
    MenuItem::setEnabled(enabled);
    if (!_label)
        return;
    if (!enabled)
        _enabledColor = _label->getColor();
    _label->setColor(enabled ? _enabledColor : _disabledColor);
}

}  // namespace engine
