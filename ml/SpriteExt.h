#pragma once
// A sprite with named actions, event lists and parameters (factory key "spriteext").
#include "engine/sprite/Sprite.h"
#include "ml/IntrusivePtr.h"
#include "ml/NodeExt.h"

class SpriteExt : public engine::Sprite, public NodeExt
{
public:
    TD_DECLARE_CREATE(SpriteExt)
    SpriteExt();
    ~SpriteExt() override;

    bool init() override;
    engine::Node* as_node_pointer() override { return this; }
};
