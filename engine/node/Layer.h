#pragma once
#include "engine/node/Node.h"

namespace engine
{

// A full-screen container; its origin stands on its position.
class Layer : public Node
{
public:
    static Layer* create();
    bool init() override;
};

}  // namespace engine
