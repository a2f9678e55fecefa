/*
 * Holds one node for each of the normal, selected and disabled states and keeps a single one of
 * them visible. The image setters go through replaceImage(), and both they and the state changes
 * end in updateImagesVisibility(), which works out the shown node afresh from the flags.
 */
#include "engine/menu/MenuItemSprite.h"

namespace engine
{

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                       const MenuCallback& callback)
{
    auto* item = new MenuItemSprite();
    return autoreleasedOrNull(item, item->initWithNormalSprite(normalImage, selectedImage, disabledImage, callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, const MenuCallback& callback)
{
    return create(normalImage, selectedImage, nullptr, callback);
}

bool MenuItemSprite::initWithNormalSprite(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                          const MenuCallback& callback)
{
    if (!initWithCallback(callback))
        return false;
    setNormalImage(normalImage);
    setSelectedImage(selectedImage);
    setDisabledImage(disabledImage);
    return true;
}

void MenuItemSprite::replaceImage(RefPtr<Node>& slot, Node* image)
{
    if (slot.get() == image)
        return;
    if (image)
    {
        // A node that already stands for another state is a child already and must not be added
        // twice.
        if (image->getParent() != this)
            addChild(image);
        image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    }
    // Keeps the old node alive after the slot lets go of it, for the checks and the removal below.
    RefPtr<Node> old = slot;
    slot = image;
    // One node may stand for several states; it stays while one of them still uses it.
    bool stillUsed = old.get() == _normalImage.get() || old.get() == _selectedImage.get() ||
                     old.get() == _disabledImage.get();
    // Example: with A as normal and selected image, setSelectedImage(B) leaves A attached; a
    // following setNormalImage(B) removes it.
    if (old && !stillUsed && old->getParent() == this)
        removeChild(old.get(), true);
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image)
{
    replaceImage(_normalImage, image);
    // Null leaves the content size of the previous normal image in place.
    if (image)
        setContentSize(image->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image)
{
    replaceImage(_selectedImage, image);
}

void MenuItemSprite::setDisabledImage(Node* image)
{
    replaceImage(_disabledImage, image);
}

void MenuItemSprite::selected()
{
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled)
{
    if (_enabled == enabled)
        return;
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility()
{
    Node* shown = _normalImage.get();
    // Disabled wins over selected: a disabled item without a disabled image shows the normal one
    // even while selected.
    if (!_enabled && _disabledImage)
        shown = _disabledImage.get();
    else if (_enabled && _selected && _selectedImage)
        shown = _selectedImage.get();
    // Nodes are compared, not slots, so a node shared by two states is not hidden again at its
    // second visit.
    for (Node* image : {_normalImage.get(), _selectedImage.get(), _disabledImage.get()})
        if (image)
            image->setVisible(image == shown);
}

}  // namespace engine
