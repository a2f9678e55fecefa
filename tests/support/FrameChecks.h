#pragma once
// Checks of the layout of frames drawn off screen: the shapes of screens to draw at, a node's box in the
// scene, whether it lies on the screen.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/node/Node.h"
#include "ml/Language.h"

namespace td::test
{

// A screen to draw at: its name (in the names of the frames written), its pixels, the content scale
// they read the art at, and the device's language.
struct ScreenShape
{
    const char* name;
    int width, height;
    float contentScale;
    DeviceLanguage language;
};

inline std::ostream& operator<<(std::ostream& out, const ScreenShape& shape)
{
    return out << shape.name;
}

// The node's box in the scene.
inline engine::Rect sceneBoxOf(const engine::Node* node)
{
    const engine::Size& size = node->getContentSize();
    const engine::Vec2 low = node->convertToWorldSpace(engine::Vec2());
    const engine::Vec2 high = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

// The node's box lies on the screen, `margin` units inside its edges.
inline void expectOnScreen(const engine::Node* node, const std::string& what, float margin = 0.f)
{
    ASSERT_NE(node, nullptr) << what;
    const engine::Rect box = sceneBoxOf(node);
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    EXPECT_GE(box.getMinX(), margin) << what;
    EXPECT_GE(box.getMinY(), margin) << what;
    EXPECT_LE(box.getMaxX(), screen.width - margin) << what;
    EXPECT_LE(box.getMaxY(), screen.height - margin) << what;
}

}  // namespace td::test
