#pragma once
// A MenuItemSprite whose images are sprites made from names: a name registered in the shared
// SpriteFrameCache is that frame, any other name an image file. An empty name means no image of that
// state; a file that cannot be loaded leaves that state without image (the texture cache logs it).
#include <string>

#include "engine/menu/MenuItemSprite.h"

namespace engine
{
class SpriteFrame;

class MenuItemImage : public MenuItemSprite
{
public:
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const MenuCallback& callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const MenuCallback& callback = nullptr);
    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disabledImage, const MenuCallback& callback);

    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);

    // The sprite for a name as described above; null for an empty or unknown name.
    static Node* makeImage(const std::string& name);

protected:
    MenuItemImage() = default;
};

}  // namespace engine
