#pragma once
// A menu item shown by a label (or any node): the node is a child at the origin, the item's content size
// is the node's; while disabled the node is drawn in the disabled colour.
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/menu/MenuItem.h"

namespace engine
{

class MenuItemLabel : public MenuItem
{
public:
    static MenuItemLabel* create(Node* label, const MenuCallback& callback = nullptr);
    bool initWithLabel(Node* label, const MenuCallback& callback);

    void setLabel(Node* label);
    Node* getLabel() const { return _label.get(); }
    // Sets the text of a Label and takes its new size; other nodes ignore it.
    void setString(const std::string& text);
    void setDisabledColor(const Color3B& color);
    const Color3B& getDisabledColor() const { return _disabledColor; }

    void setEnabled(bool enabled) override;

protected:
    MenuItemLabel() = default;

private:
    RefPtr<Node> _label;
    Color3B _disabledColor{126, 126, 126};
    Color3B _enabledColor;
};

}  // namespace engine
