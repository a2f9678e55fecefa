/*
 * Limits a node's position so that its scaled content keeps covering a given area, or splits the
 * spare room evenly on an axis where it is smaller.
 */
#include "ml/ScrollTouchInfo.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Assert.h"
#include "engine/node/Node.h"

ScrollTouchInfo::ScrollTouchInfo() = default;

ScrollTouchInfo::~ScrollTouchInfo() = default;

engine::Vec2 ScrollTouchInfo::fitPosition(const engine::Vec2& position, const engine::Size& area) const
{
    TD_ASSERT(node != nullptr);
    float scale = 1.f;
    for (const engine::Node* n = node.ptr(); n; n = n->getParent())
        scale *= std::fabs(n->getScaleX());
    const engine::Size& content = node->getContentSize();
    const float width = content.width * scale, height = content.height * scale;
    const float ownScale = std::fabs(node->getScaleX());
    // The limit is in parent units: area 300, content 400, own scale 0.5 and parent scale 2 give a
    // total of 1 and -100 * 0.5 / 1 = -50, which the parent's scale turns into -100.
    const float minX = (std::fabs(area.width) - std::fabs(width)) * ownScale / scale;
    const float minY = (std::fabs(area.height) - std::fabs(height)) * ownScale / scale;

    engine::Vec2 result(std::max(std::min(position.x, 0.f), minX), std::max(std::min(position.y, 0.f), minY));
    // Smaller content makes the limit positive, and the clamp alone would return the whole gap.
    if (std::fabs(height) < std::fabs(area.height))
        result.y = minY / 2;
    if (std::fabs(width) < std::fabs(area.width))
        result.x = minX / 2;
    return result;
}
