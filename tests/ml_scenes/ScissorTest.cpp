/*
 * Checks how ScrollMenu clips its content and which of its children the clipping affects. A menu
 * holds an inner container node that does the clipping: addChild() puts nodes there, while
 * addChildNotScissor() puts them on the menu itself. The tests read the container's effective clip
 * in world coordinates, so nested menus can be compared with plain rectangles. The rest covers
 * rectangle normalisation, opacity and the touch test against the scissor area.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/node/Node.h"
#include "engine/render/ClippingRectangleNode.h"
#include "ml/ScrollMenu.h"
#include "tests/ml_scenes/ScenesTest.h"

namespace td::test
{
namespace
{

using ScissorTest = ScenesTest;

IntrusivePtr<ScrollMenu> clippedMenu(const engine::Rect& rect)
{
    IntrusivePtr<ScrollMenu> menu = ScrollMenu::create();
    menu->setScissorRect(rect);
    menu->setScissorEnabled(true);
    return menu;
}

std::optional<engine::Rect> clipOf(const ScrollMenu& menu)
{
    // The cast is unchecked and relies on the menu's container being a ClippingRectangleNode. An
    // empty optional means that no clip applies.
    return static_cast<engine::ClippingRectangleNode*>(menu.getContainer())->getEffectiveWorldClip();
}

// `inner` is in the inner menu's own coordinates, while `shown` is in world coordinates, shifted
// by the outer menu's (100, 100).
struct NestedCase
{
    engine::Rect inner;
    bool innerEnabled;
    engine::Rect shown;
};

class NestedScissorTest : public ScissorTest, public ::testing::WithParamInterface<NestedCase>
{
};

// The outer menu stands at (100, 100) and clips to its (0, 0, 500, 500): (100..600) on screen.
TEST_P(NestedScissorTest, AnInnerClipShowsTheIntersection)
{
    IntrusivePtr<ScrollMenu> outer = clippedMenu(engine::Rect(0, 0, 500, 500));
    outer->setPosition(engine::Vec2(100, 100));
    IntrusivePtr<ScrollMenu> inner = clippedMenu(GetParam().inner);
    // With the inner clip off, the outer one must still apply, so the expected rectangle is then
    // the whole outer area.
    inner->setScissorEnabled(GetParam().innerEnabled);
    outer->addChild(inner);

    std::optional<engine::Rect> clip = clipOf(*inner);
    ASSERT_TRUE(clip.has_value());
    const engine::Rect& shown = GetParam().shown;
    EXPECT_FLOAT_EQ(clip->size.width, shown.size.width);
    EXPECT_FLOAT_EQ(clip->size.height, shown.size.height);
    // An empty intersection has no meaningful origin, so only its zero size is compared.
    if (shown.size.width > 0)
    {
        EXPECT_EQ(clip->origin, shown.origin);
    }
}

// In the first case the inner clip covers 500 to 800 on screen and the outer one ends at 600,
// which leaves 100 x 100 at (500, 500). In the last it starts at x = 700, beyond the outer edge,
// so nothing is left.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, NestedScissorTest,
    ::testing::Values(NestedCase{engine::Rect(400, 400, 300, 300), true, engine::Rect(500, 500, 100, 100)},
                      NestedCase{engine::Rect(400, 400, 300, 300), false, engine::Rect(100, 100, 500, 500)},
                      NestedCase{engine::Rect(50, 60, 10, 20), true, engine::Rect(150, 160, 10, 20)},
                      NestedCase{engine::Rect(600, 0, 100, 100), true, engine::Rect(0, 0, 0, 0)}));

TEST_F(ScissorTest, ANegativeSizeIsTurnedRound)
{
    IntrusivePtr<ScrollMenu> menu = ScrollMenu::create();
    menu->setScissorRect(engine::Vec2(100, 100), engine::Size(-50, -20));
    // The origin moves by the negative size, 100 - 50 and 100 - 20, so the rectangle covers the
    // same area with a positive size.
    EXPECT_EQ(menu->getScissorRect().origin, engine::Vec2(50, 80));
    EXPECT_EQ(menu->getScissorRect().size, engine::Size(50, 20));
    EXPECT_EQ(menu->getContainer()->getContentSize(), engine::Size(50, 20));
}

TEST_F(ScissorTest, ChildrenGoIntoTheClippingUnlessAddedOutside)
{
    IntrusivePtr<ScrollMenu> menu = ScrollMenu::create();
    IntrusivePtr<engine::Node> clipped(engine::Node::create());
    IntrusivePtr<engine::Node> outside(engine::Node::create());
    menu->addChild(clipped, 3, 7);
    menu->addChildNotScissor(outside, 2);

    EXPECT_EQ(clipped->getParent(), menu->getContainer());
    EXPECT_EQ(clipped->getTag(), 7);
    EXPECT_EQ(outside->getParent(), menu.ptr());
    // The child list seen from outside is the container's: the container itself and the unclipped
    // node are not counted.
    EXPECT_EQ(menu->getChildrenCount(), 1u);
    EXPECT_EQ(menu->getChildren().front(), clipped.ptr());

    // Clears the nodes added outside the clipping but spares the container and what it holds.
    // removeChild(), in contrast, does reach into the container.
    menu->removeAllChildren();
    EXPECT_EQ(outside->getParent(), nullptr);
    EXPECT_EQ(clipped->getParent(), menu->getContainer());
    menu->removeChild(clipped);
    EXPECT_EQ(clipped->getParent(), nullptr);
    EXPECT_EQ(menu->getContainer()->getParent(), menu.ptr());
}

TEST_F(ScissorTest, OpacityReachesTheClippedChildrenWhenTheLayerCascades)
{
    IntrusivePtr<ScrollMenu> menu = ScrollMenu::create();
    IntrusivePtr<engine::Node> clipped(engine::Node::create());
    menu->addChild(clipped);
    menu->setOpacity(128);
    EXPECT_EQ(clipped->getDisplayedOpacity(), 255);
    // The opacity was set earlier, so switching the cascade on must apply the existing value
    // through the container to the child.
    menu->setCascadeOpacityEnabled(true);
    EXPECT_EQ(clipped->getDisplayedOpacity(), 128);
}

TEST_F(ScissorTest, TouchAreaIsStrictlyInsideAndVisible)
{
    IntrusivePtr<engine::Node> parent(engine::Node::create());
    IntrusivePtr<ScrollMenu> menu = ScrollMenu::create();
    menu->setScissorRect(engine::Rect(10, 20, 100, 50));
    parent->addChild(menu);
    // The area spans x from 10 to 110 and y from 20 to 70. The three failing points lie exactly on
    // the left, right and top edges, which do not count as inside.
    EXPECT_TRUE(menu->checkTouchInScissorArea(engine::Vec2(60, 40)));
    EXPECT_FALSE(menu->checkTouchInScissorArea(engine::Vec2(10, 40)));
    EXPECT_FALSE(menu->checkTouchInScissorArea(engine::Vec2(110, 40)));
    EXPECT_FALSE(menu->checkTouchInScissorArea(engine::Vec2(60, 70)));
    // Hiding an ancestor is enough: the menu's own visible flag is not touched here.
    parent->setVisible(false);
    EXPECT_FALSE(menu->checkTouchInScissorArea(engine::Vec2(60, 40)));
}

}  // namespace
}  // namespace td::test
