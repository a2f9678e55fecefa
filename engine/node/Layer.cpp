#include "engine/node/Layer.h"

#include "engine/director/Director.h"

namespace engine
{

Layer* Layer::create()
{
    Layer* layer = new Layer();
    return autoreleasedOrNull(layer, layer->init());
}

bool Layer::init()
{
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
