#pragma once
// A plain node with named actions, event lists and parameters (factory key "nodeext").
#include "engine/node/Node.h"
#include "ml/IntrusivePtr.h"
#include "ml/NodeExt.h"

class NodeExt_ : public engine::Node, public NodeExt
{
public:
    TD_DECLARE_CREATE(NodeExt_)
    NodeExt_() = default;

    bool init() override;
    engine::Node* as_node_pointer() override { return this; }
};
