// Global z order across the whole scene: nodes of global z 0 draw in scene-graph order, the others before
// (z < 0) or after (z > 0) them, by z and then in scene order; a node keeps the clip of its place.
#include <gtest/gtest.h>

#include <unordered_map>
#include <vector>

#include "engine/event/SceneGraphOrder.h"
#include "engine/node/LayerColor.h"
#include "engine/node/Scene.h"
#include "engine/render/ClippingRectangleNode.h"
#include "engine/render/RenderTexture.h"
#include "tests/engine_desktop/DesktopTest.h"

namespace td::test
{
namespace
{
using engine::Color4B;

const Color4B kBackground(0, 0, 255, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kWhite(255, 255, 255, 255);
const Color4B kBlack(0, 0, 0, 255);

class GlobalZOrderTest : public DesktopTest
{
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        scene = runScene();
        background = engine::LayerColor::create(kBackground);
        scene->addChild(background, -10);
    }

    // A square of 40 x 40 at (x, y) with the global z, added to `parent`.
    engine::LayerColor* square(engine::Node* parent, const Color4B& color, float x, float y, float globalZ)
    {
        auto* layer = engine::LayerColor::create(color, 40, 40);
        layer->setPosition(x, y);
        layer->setGlobalZOrder(globalZ);
        parent->addChild(layer);
        return layer;
    }

    engine::Scene* scene = nullptr;
    engine::LayerColor* background = nullptr;
};

TEST_F(GlobalZOrderTest, OverlappingSquaresShowTheOneDrawnLast)
{
    // The second square overlaps the first; the colour where they overlap tells which drew later. The
    // background stays beneath both.
    background->setGlobalZOrder(-100);
    struct Case
    {
        float first;
        float second;
        Color4B onTop;
    } const cases[] = {
        {0, 0, kGreen},    // scene order
        {1, 0, kRed},      // raised above a later sibling
        {0, -1, kRed},     // lowered beneath an earlier sibling
        {2, 1, kRed},      // by z
        {-1, -2, kRed},    // by z below 0
        {3, 3, kGreen},    // equal: scene order
        {-4, -4, kGreen},  // equal below 0: scene order
    };
    for (const Case& c : cases)
    {
        engine::Node* holder = engine::Node::create();
        scene->addChild(holder);
        square(holder, kRed, 60, 50, c.first);
        square(holder, kGreen, 80, 50, c.second);
        SCOPED_TRACE(testing::Message() << c.first << " / " << c.second);
        expectPixels(frame(), {{70, 70, kRed}, {90, 70, c.onTop}, {110, 70, kGreen}});
        scene->removeChild(holder);
    }
}

TEST_F(GlobalZOrderTest, ANegativeZDrawsBeneathTheWholeSceneAndItsChildrenKeepTheirPlace)
{
    // Beneath the background, so hidden; its child (z 0) still draws in scene order above the background.
    engine::LayerColor* lowered = square(scene, kRed, 20, 20, -1);
    square(lowered, kGreen, 100, 0, 0);
    // A raised parent draws over its own child of z 0.
    engine::LayerColor* raised = square(scene, kWhite, 120, 90, 1);
    square(raised, kBlack, 20, 0, 0);
    engine::FrameImage image = frame();
    expectPixels(image, {{40, 40, kBackground},
                         {140, 40, kGreen},
                         {130, 110, kWhite},
                         {150, 110, kWhite},
                         {170, 110, kBlack}});
}

TEST_F(GlobalZOrderTest, ARaisedOrLoweredNodeKeepsTheClipOfItsPlace)
{
    auto* clip = engine::ClippingRectangleNode::create(engine::Rect(50, 50, 40, 40));
    scene->addChild(clip);
    // Raised out of the clip's place in drawing order: still clipped to (50..90, 50..90).
    auto* inside = engine::LayerColor::create(kRed, 100, 100);
    inside->setPosition(30, 30);
    inside->setGlobalZOrder(2);
    clip->addChild(inside);
    // Drawn after the clip in scene order but before the raised node: not clipped, and covered by it.
    auto* after = engine::LayerColor::create(kGreen, 30, 100);
    after->setPosition(80, 20);
    scene->addChild(after);
    // Lowered to draw first, before any clip: not clipped, and covered by the background.
    square(scene, kWhite, 0, 0, -5);
    engine::FrameImage image = frame();
    expectPixels(image, {{60, 60, kRed},
                         {85, 85, kRed},
                         {40, 70, kBackground},
                         {70, 100, kBackground},
                         {95, 100, kGreen},
                         {95, 30, kGreen},
                         {10, 10, kBackground}});
}

TEST_F(GlobalZOrderTest, ARenderTextureOrdersTheTreeDrawnIntoIt)
{
    engine::RenderTexture* target = engine::RenderTexture::create(100, 60);
    ASSERT_NE(target, nullptr);
    engine::Node* tree = engine::Node::create();
    square(tree, kRed, 10, 10, 1);
    square(tree, kGreen, 30, 10, 0);
    target->beginWithClear(0, 0, 0, 1);
    target->visit(tree);
    target->end();
    // Centred on (100, 75): the texture covers (50..150, 45..105).
    target->setPosition(100, 75);
    scene->addChild(target);
    engine::FrameImage image = frame();
    expectPixels(image, {{70, 65, kRed}, {95, 65, kRed}, {110, 65, kGreen}, {140, 95, kBlack}});
}

TEST_F(GlobalZOrderTest, ListenersHearInTheReverseOfDrawingOrder)
{
    engine::LayerColor* raised = square(scene, kRed, 60, 50, 1);
    engine::LayerColor* plain = square(scene, kGreen, 80, 50, 0);
    engine::LayerColor* lowered = square(scene, kWhite, 70, 60, -1);
    engine::LayerColor* plainChild = square(raised, kBlack, 30, 30, 0);
    engine::FrameImage image = frame();
    // Drawn: lowered (under the background), background, plainChild, plain, raised.
    expectPixels(image,
                 {{75, 65, kRed}, {95, 85, kRed}, {110, 85, kGreen}, {110, 65, kGreen}, {125, 115, kBlack}});

    std::vector<const engine::Node*> nodes = {lowered, plainChild, plain, raised};
    std::unordered_map<const engine::Node*, size_t> rank = engine::SceneGraphOrder::rank(nodes, scene);
    EXPECT_EQ(rank.at(raised), 0u);
    EXPECT_EQ(rank.at(plain), 1u);
    EXPECT_EQ(rank.at(plainChild), 2u);
    EXPECT_EQ(rank.at(lowered), 3u);
}

}  // namespace
}  // namespace td::test
