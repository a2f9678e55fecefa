#pragma once
// A menu item shown by one of three image nodes: the normal one, the selected one while pressed, the
// disabled one while disabled. A missing selected or disabled image leaves the normal one shown in that
// state. The images are children with their anchor at the origin; the item's content size is the normal
// image's.
#include "engine/base/RefPtr.h"
#include "engine/menu/MenuItem.h"

namespace engine
{

class MenuItemSprite : public MenuItem
{
public:
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Node* disabledImage = nullptr,
                                  const MenuCallback& callback = nullptr);
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, const MenuCallback& callback);
    bool initWithNormalSprite(Node* normalImage, Node* selectedImage, Node* disabledImage,
                              const MenuCallback& callback);

    // Each replaces (and removes) the image of that state; null removes it.
    virtual void setNormalImage(Node* image);
    virtual void setSelectedImage(Node* image);
    virtual void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normalImage.get(); }
    Node* getSelectedImage() const { return _selectedImage.get(); }
    Node* getDisabledImage() const { return _disabledImage.get(); }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;
    // Shows the image of the current state and hides the others.
    void updateImagesVisibility();

private:
    void replaceImage(RefPtr<Node>& slot, Node* image);

    RefPtr<Node> _normalImage;
    RefPtr<Node> _selectedImage;
    RefPtr<Node> _disabledImage;
};

}  // namespace engine
