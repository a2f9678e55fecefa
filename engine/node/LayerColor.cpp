#include "engine/node/LayerColor.h"

#include "engine/director/Director.h"
#include "engine/node/NodeVisitor.h"

namespace engine
{

LayerColor* LayerColor::create(const Color4B& color)
{
    Size size = Director::getInstance()->getWinSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    LayerColor* layer = new LayerColor();
    return autoreleasedOrNull(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    if (!Layer::init())
        return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::accept(NodeVisitor& visitor)
{
    visitor.visitLayerColor(*this);
}

}  // namespace engine
