#pragma once
#include "engine/node/Node.h"

namespace engine
{

// The root of a screen; its content size is the design resolution.
class Scene : public Node
{
public:
    static Scene* create();
    bool init() override;
    void accept(NodeVisitor& visitor) override;
};

}  // namespace engine
