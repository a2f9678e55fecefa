#pragma once

namespace engine
{
class Node;
class Scene;
class LayerColor;

// Backends derive from this to draw (or inspect) the tree; each drawable kind has a method.
// Kinds added with media override their own visit method and fall back to visitNode.
class NodeVisitor
{
public:
    virtual ~NodeVisitor() = default;
    virtual void visitNode(Node& node) {}
    virtual void visitScene(Scene& scene);
    virtual void visitLayerColor(LayerColor& layer);
};

}  // namespace engine
