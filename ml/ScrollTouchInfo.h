#pragma once
// What a screen remembers about the node it scrolls by touch (the map), and the rule that keeps the node
// over the visible area.
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "ml/IntrusivePtr.h"

namespace engine
{
class Node;
}

class ScrollTouchInfo : public engine::Ref
{
public:
    TD_DECLARE_CREATE(ScrollTouchInfo)
    ScrollTouchInfo();
    ~ScrollTouchInfo() override;
    bool init() { return true; }

    // The position of the node kept inside `area` (in world units): at most 0, at least what keeps the
    // node's far edge on the area; content smaller than the area is centred. Requires the node.
    engine::Vec2 fitPosition(const engine::Vec2& position, const engine::Size& area) const;

    // Where the touch began, the node's position then, and the touch's last location.
    engine::Vec2 touchBegan;
    engine::Vec2 nodePositionBegan;
    engine::Vec2 lastLocation;
    IntrusivePtr<engine::Node> node;
};
