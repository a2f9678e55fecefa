/*
 * Turns image names and sprite frames into sprites and hands them to the image setters of
 * MenuItemSprite, which hold one node per state and choose the visible one. The create() overloads
 * end in initWithNormalImage(), which calls makeImage() once for each state.
 */
#include "engine/menu/MenuItemImage.h"

#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace engine
{

MenuItemImage* MenuItemImage::create()
{
    // With three empty names the item starts without images, and no image gives it a content size
    // until a normal one is set.
    return create("", "", "", nullptr);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const MenuCallback& callback)
{
    return create(normalImage, selectedImage, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const MenuCallback& callback)
{
    auto* item = new MenuItemImage();
    return autoreleasedOrNull(item, item->initWithNormalImage(normalImage, selectedImage, disabledImage, callback));
}

bool MenuItemImage::initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                        const std::string& disabledImage, const MenuCallback& callback)
{
    return initWithNormalSprite(makeImage(normalImage), makeImage(selectedImage), makeImage(disabledImage),
                                callback);
}

Node* MenuItemImage::makeImage(const std::string& name)
{
    if (name.empty())
        return nullptr;
    // The cache is asked first, so a registered frame wins over an image file of the same name.
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        return Sprite::createWithSpriteFrame(frame);
    return Sprite::create(name);
}

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame)
{
    // Each call makes a new sprite, so setting the same frame again still replaces the image node.
    setNormalImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame)
{
    setSelectedImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame)
{
    setDisabledImage(Sprite::createWithSpriteFrame(frame));
}

}  // namespace engine
