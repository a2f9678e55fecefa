#pragma once
#include "engine/node/Layer.h"

namespace engine
{

// A layer filled with one colour (the dimming layer behind windows, backgrounds).
class LayerColor : public Layer
{
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    void accept(NodeVisitor& visitor) override;
};

}  // namespace engine
