#pragma once
// A node whose children are drawn only inside a rectangle (the backend sets a scissor box from it).
// Clips nest: what shows is the intersection with every enabled clipping ancestor.
#include <optional>

#include "engine/node/Node.h"

namespace engine
{

class ClippingRectangleNode : public Node
{
public:
    static ClippingRectangleNode* create();
    // `region` in this node's space.
    static ClippingRectangleNode* create(const Rect& region);

    void setClippingRegion(const Rect& region) { _clippingRegion = region; }
    const Rect& getClippingRegion() const { return _clippingRegion; }
    void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }

    // The region in world space: the axis-aligned box around the transformed rectangle.
    Rect getWorldClippingRect() const;
    // What may show of the children in world space: this clip (when enabled) intersected with every
    // enabled clipping ancestor's; an empty rectangle when they do not overlap; no value when nothing
    // clips at all.
    std::optional<Rect> getEffectiveWorldClip() const;

    void accept(NodeVisitor& visitor) override;

private:
    ClippingRectangleNode() = default;

    Rect _clippingRegion;
    bool _clippingEnabled = true;
};

}  // namespace engine
