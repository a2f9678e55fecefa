#pragma once

namespace engine
{
class Node;
class Scene;
class LayerColor;
class Sprite;
class Label;
class ProgressTimer;
class ClippingRectangleNode;
class RenderTexture;
class DrawNode;

// Backends derive from this to draw (or inspect) one node; each drawable kind calls its own method from
// Node::accept. The walk over children is the backend's (it decides order and clipping), not accept's.
// Every default does nothing, so a visitor handles only the kinds it cares about.
class NodeVisitor
{
public:
    virtual ~NodeVisitor() = default;
    virtual void visitNode(Node& node) {}
    virtual void visitScene(Scene& scene) {}
    virtual void visitLayerColor(LayerColor& layer) {}
    virtual void visitSprite(Sprite& sprite) {}
    virtual void visitLabel(Label& label) {}
    virtual void visitProgressTimer(ProgressTimer& timer) {}
    virtual void visitClippingRectangleNode(ClippingRectangleNode& clip) {}
    virtual void visitRenderTexture(RenderTexture& texture) {}
    virtual void visitDrawNode(DrawNode& node) {}
};

}  // namespace engine
