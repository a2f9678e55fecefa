#pragma once
// A menu with named actions, event lists and parameters (factory key "menuext").
#include "engine/menu/Menu.h"
#include "ml/IntrusivePtr.h"
#include "ml/NodeExt.h"

class MenuExt : public engine::Menu, public NodeExt
{
public:
    TD_DECLARE_CREATE(MenuExt)
    MenuExt() = default;

    bool init() override;
    engine::Node* as_node_pointer() override { return this; }
};
