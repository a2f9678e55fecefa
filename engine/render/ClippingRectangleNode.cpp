/*
 * Works out the world-space rectangle that limits what a node's children show. Each clip is
 * converted to world space on its own, so regions under different transforms can be intersected
 * directly. Nothing is cached: every call walks the parents again.
 */
#include "engine/render/ClippingRectangleNode.h"

#include "engine/node/NodeVisitor.h"

namespace engine
{

ClippingRectangleNode* ClippingRectangleNode::create()
{
    return create(Rect());
}

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& region)
{
    ClippingRectangleNode* node = new ClippingRectangleNode();
    node->_clippingRegion = region;
    return autoreleasedOrNull(node, node->init());
}

Rect ClippingRectangleNode::getWorldClippingRect() const
{
    return getNodeToWorldTransform().applyToRect(_clippingRegion);
}

std::optional<Rect> ClippingRectangleNode::getEffectiveWorldClip() const
{
    std::optional<Rect> clip;
    for (const Node* node = this; node != nullptr; node = node->getParent())
    {
        auto* clipping = dynamic_cast<const ClippingRectangleNode*>(node);
        // A plain node or a disabled clip adds no limit, but the walk goes on to its ancestors.
        if (!clipping || !clipping->_clippingEnabled)
            continue;
        Rect rect = clipping->getWorldClippingRect();
        // The first clip is taken as it is, since no value means unlimited. Spans 0..100 and
        // 50..150 leave 50..100.
        clip = clip ? clip->intersection(rect) : rect;
    }
    return clip;
}

void ClippingRectangleNode::accept(NodeVisitor& visitor)
{
    visitor.visitClippingRectangleNode(*this);
}

}  // namespace engine
