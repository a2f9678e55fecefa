/*
 * Exercises ScrollMenu from layout to input: aligning items on a grid, telling a tap from a drag,
 * and scrolling by finger, wheel and arrow keys. Tests build a menu, align it, run it in a scene
 * and then inject input at screen positions worked out from the grid. Scrolling has two stages:
 * getScrollOffset() gives the stop as soon as the input is handled, while the items glide there
 * over the following frames. Checks on item positions therefore come after step(). Touch
 * activations are counted per item through countingItem().
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/node/Node.h"
#include "engine/node/Scene.h"
#include "ml/MenuItem.h"
#include "ml/ObjectFactory.h"
#include "ml/ScrollMenu.h"
#include "tests/ml_scenes/ScenesTest.h"

namespace td::test
{
namespace
{

class ScrollMenuTest : public ScenesTest
{
protected:
    // A running menu with `count` items of 80 x 60, one per 200 x 100 cell in one row from (0, 300): item i
    // stands at (200 i + 100, 350).
    void makeRow(int count, bool scroll)
    {
        menu = ScrollMenu::create();
        menu->setScrollEnabled(scroll);
        menu->setGrisSize(engine::Size(200, 100));
        menu->setAlignedStartPosition(engine::Vec2(0, 300));
        // Sized before the items are made, since each item holds a reference to its element;
        // growing the vector later would leave those references dangling.
        counts.assign(count, 0);
        for (int i = 0; i < count; ++i)
            menu->addItem(countingItem(counts[i]));
        // The column count is still at its large default here, so the items stay in a single row.
        menu->align(menu->getAlignedColums());
        scene = engine::Scene::create();
        scene->addChild(menu);
        run(scene);
    }
    float itemX(size_t i) const { return menu->getItem(i)->getPositionX(); }

    IntrusivePtr<ScrollMenu> menu;
    IntrusivePtr<engine::Scene> scene;
    std::vector<int> counts;
};

struct DragCase
{
    float distance;
    bool activates;
};

class ScrollMenuDragTest : public ScrollMenuTest, public ::testing::WithParamInterface<DragCase>
{
};

TEST_P(ScrollMenuDragTest, MoreThanFiveUnitsIsADragThatActivatesNothing)
{
    makeRow(10, true);
    const DragCase& c = GetParam();
    // Starts on the centre of item 1 and moves left in one go, so the distance alone decides
    // between a tap and a drag.
    input().drag({engine::Vec2(300, 350), engine::Vec2(300 - c.distance, 350)});
    EXPECT_EQ(counts[1], c.activates ? 1 : 0);
    EXPECT_FALSE(menu->getItem(1)->isSelected());
    EXPECT_FALSE(menu->isScrolling());
}

// The threshold is exclusive: exactly 5 units still activates the item, 6 does not.
INSTANTIATE_TEST_SUITE_P(Threshold, ScrollMenuDragTest,
                         ::testing::Values(DragCase{4, true}, DragCase{5, true}, DragCase{6, false}));

TEST_F(ScrollMenuTest, WithoutScrollingOnlyTouchesOnItemsAreTaken)
{
    makeRow(3, false);
    int below = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Counts the touches that the menu lets through. Returning false keeps this listener from
    // claiming them.
    listener->onTouchBegan = [&below](engine::Touch*, engine::Event*)
    {
        ++below;
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    input().tap(engine::Vec2(300, 350));
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(below, 0);
    // Far above the row, whose items span y from 320 to 380, so the menu has to pass the touch on.
    input().tap(engine::Vec2(300, 600));
    EXPECT_EQ(below, 1);
}

TEST_F(ScrollMenuTest, AFingerThatLeavesAndReturnsActivatesTheItem)
{
    makeRow(3, false);
    engine::MenuItem* item = menu->getItem(1);
    input().touchBegan(0, engine::Vec2(300, 350));
    EXPECT_TRUE(item->isSelected());
    // Outside item 1, which covers x from 260 to 340 and y from 320 to 380. The selection is
    // dropped, but the touch still belongs to the menu, so coming back selects the item again.
    input().touchMoved(0, engine::Vec2(600, 600));
    EXPECT_FALSE(item->isSelected());
    input().touchMoved(0, engine::Vec2(310, 340));
    EXPECT_TRUE(item->isSelected());
    input().touchEnded(0, engine::Vec2(310, 340));
    EXPECT_EQ(counts[1], 1);
    EXPECT_FALSE(item->isSelected());
}

TEST_F(ScrollMenuTest, ReleasingSnapsToTheNearestCell)
{
    makeRow(10, true);
    const float before = itemX(0);
    // The first move passes the threshold and scrolls by its own 6 units; in all 149 units.
    input().drag({engine::Vec2(600, 350), engine::Vec2(594, 350), engine::Vec2(451, 350)});
    // 149 units are past the middle of a 200-wide cell, so the offset rounds to -200 rather than
    // 0. It is set on release; the items need the frames stepped below to arrive.
    EXPECT_FLOAT_EQ(menu->getScrollOffset().x, -200);
    step(20);
    EXPECT_NEAR(itemX(0), before - 200, 1e-3);
}

// Offsets are negative because content wider than the scissor scrolls to the left.
struct SnapCase
{
    float offset;
    float snapped;
};

class ScrollMenuSnapTest : public ScrollMenuTest, public ::testing::WithParamInterface<SnapCase>
{
};

// A scissor 300 wide over content 1040 wide: the far end is at -740.
TEST_P(ScrollMenuSnapTest, TheFarEndStaysWhereItIs)
{
    menu = ScrollMenu::create();
    menu->setScissorRect(engine::Vec2(), engine::Size(300, 768));
    menu->setContentSize(engine::Size(1040, 100));
    menu->setGrisSize(engine::Size(100, 0));
    menu->setAllowScrollByY(false);
    // Calls the rounding directly, without a running scene. The grid has no height and vertical
    // scrolling is off, so only x matters.
    EXPECT_FLOAT_EQ(menu->fitPositionByGrid(engine::Vec2(GetParam().offset, 0)).x, GetParam().snapped);
}

// Inside the range the nearest multiple of 100 wins, so -739 goes back to -700. The far end, -740,
// is no multiple, yet it is kept when reached exactly and also limits -900; at the other end 20 is
// held at 0.
INSTANTIATE_TEST_SUITE_P(Grid100, ScrollMenuSnapTest,
                         ::testing::Values(SnapCase{-149, -100}, SnapCase{-151, -200}, SnapCase{-30, 0},
                                           SnapCase{-739, -700}, SnapCase{-740, -740}, SnapCase{20, 0},
                                           SnapCase{-900, -740}));

TEST_F(ScrollMenuTest, ContentSmallerThanTheScissorDoesNotScroll)
{
    makeRow(2, true);
    // Two items reach only to x = 340, so even a drag of 200 units leaves the offset at zero and
    // the items in place.
    input().drag({engine::Vec2(300, 350), engine::Vec2(290, 350), engine::Vec2(100, 350)});
    EXPECT_EQ(menu->getScrollOffset(), engine::Vec2());
    step(20);
    EXPECT_FLOAT_EQ(itemX(1), 300);
}

TEST_F(ScrollMenuTest, AlignLaysRowsDownwardsForANegativeGridHeight)
{
    menu = ScrollMenu::create();
    int unused = 0;
    for (int i = 0; i < 10; ++i)
        menu->addItem(countingItem(unused));
    menu->setGrisSize(engine::Size(100, -100));
    menu->setAlignedStartPosition(engine::Vec2(50, 400));
    menu->align(3);
    // Item 3 opens the second row: x is 50 + 100 / 2 and y is 400 - 100 - 50, the middle of its
    // cell. Item 9 opens the fourth row, 200 units lower.
    EXPECT_EQ(menu->getItem(3)->getPosition(), engine::Vec2(100, 250));
    EXPECT_EQ(menu->getItem(9)->getPosition(), engine::Vec2(100, 50));
    // Boxes of 80 x 60: x from 60 to 340, y from 20 to 380, and the origin.
    EXPECT_EQ(menu->getContentSize(), engine::Size(340, 380));
    EXPECT_EQ(menu->getAlignedColums(), 3);
}

TEST_F(ScrollMenuTest, AlignWithoutColumnsLaysOneRow)
{
    LogCapture log;
    menu = ScrollMenu::create();
    int unused = 0;
    for (int i = 0; i < 3; ++i)
        menu->addItem(countingItem(unused));
    menu->setGrisSize(engine::Size(100, 100));
    // Zero columns must not end in a division by zero: the menu logs it and uses one row, where
    // item 2 stands at 2.5 cells.
    menu->align(0);
    EXPECT_EQ(menu->getItem(2)->getPosition(), engine::Vec2(250, 50));
    EXPECT_TRUE(log.contains("0 columns"));
}

TEST_F(ScrollMenuTest, AlignWithoutAGridDoesNothing)
{
    menu = ScrollMenu::create();
    int unused = 0;
    menu->addItem(countingItem(unused));
    menu->getItem(0)->setPosition(engine::Vec2(7, 8));
    // Without a grid size there are no cells to place items in, so both the item's position and
    // the default column count stay untouched.
    menu->align(3);
    EXPECT_EQ(menu->getItem(0)->getPosition(), engine::Vec2(7, 8));
    EXPECT_EQ(menu->getAlignedColums(), 99999);
}

// Ten rows downwards under a scissor 300 high: content 960 high, so the offset runs from 0 to 660.
TEST_F(ScrollMenuTest, TheDownArrowScrollsOneRowAndMovesTheBar)
{
    menu = ScrollMenu::create();
    int unused = 0;
    for (int i = 0; i < 10; ++i)
        menu->addItem(countingItem(unused));
    menu->setScissorRect(engine::Vec2(0, 100), engine::Size(1024, 300));
    menu->setGrisSize(engine::Size(100, -100));
    menu->setAlignedStartPosition(engine::Vec2(50, 400));
    menu->setAllowScrollByX(false);
    menu->setScrollEnabled(true);
    menu->setMouseScrollEnabled(true);
    IntrusivePtr<engine::Node> holder(engine::Node::create());
    // The menu finds its indicator by these two names, the holder first and the bar inside it.
    holder->setName("scroll_indicator");
    IntrusivePtr<engine::Node> bar(engine::Node::create());
    bar->setName("bar");
    bar->setContentSize(engine::Size(10, 40));
    holder->addChild(bar);
    menu->addChildNotScissor(holder);
    menu->align(1);
    // At offset 0 the bar's top touches the scissor's top edge at 400, and its centre lies half
    // its height of 40 lower.
    EXPECT_FLOAT_EQ(bar->getPositionY(), 400 - 20);

    scene = engine::Scene::create();
    scene->addChild(menu);
    run(scene);
    input().keyTyped(engine::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    EXPECT_EQ(menu->getScrollOffset(), engine::Vec2(0, 100));
    // The bar can travel 300 - 40 = 260 units while the offset runs to 660, so an offset of 100
    // moves it down by about 39.4.
    EXPECT_FLOAT_EQ(bar->getPositionY(), 400 - 100.f / 660 * 260 - 20);
    step(15);
    // Item 0 was aligned at y = 350 and rises by the offset of 100 once the glide is over.
    EXPECT_NEAR(menu->getItem(0)->getPositionY(), 450, 1e-3);

    // The mouse scroll switch governs the arrow keys as well, so the same key now changes nothing.
    menu->setMouseScrollEnabled(false);
    input().keyTyped(engine::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    EXPECT_EQ(menu->getScrollOffset(), engine::Vec2(0, 100));
}

// Five rows of items exactly one 400 x 100 cell each, laid downwards from the top of a scissor two rows
// high: the aligned stops of the offset are 0, 100, 200 and 300, the last being the far end.
class ScrollMenuColumnTest : public ScrollMenuTest
{
protected:
    // Replaces makeRow() with a single column of touching rows, so that a stop which is off by
    // part of a row shows up in the item positions.
    void SetUp() override
    {
        ScrollMenuTest::SetUp();
        menu = ScrollMenu::create();
        counts.assign(5, 0);
        for (int i = 0; i < 5; ++i)
            menu->addItem(countingItem(counts[i], 400, 100));
        menu->setScissorRect(engine::Vec2(0, 200), engine::Size(400, 200));
        menu->setScissorEnabled(true);
        menu->setGrisSize(engine::Size(400, -100));
        menu->setAlignedStartPosition(engine::Vec2(0, 400));
        menu->setAllowScrollByX(false);
        menu->setScrollEnabled(true);
        menu->setMouseScrollEnabled(true);
        menu->align(1);
        scene = engine::Scene::create();
        scene->addChild(menu);
        run(scene);
    }
    // Where the first row stands once the menu has settled at `offset`.
    void expectSettledAt(float offset)
    {
        // 20 frames are enough for the glide to end. Checking the first and the last row shows
        // that the whole column moved together.
        step(20);
        EXPECT_EQ(menu->getScrollOffset(), engine::Vec2(0, offset));
        EXPECT_NEAR(menu->getItem(0)->getPositionY(), 350 + offset, 1e-3);
        EXPECT_NEAR(menu->getItem(4)->getPositionY(), -50 + offset, 1e-3);
    }
};

TEST_F(ScrollMenuColumnTest, TheWheelTurnedTowardsThePlayerShowsTheRowsBelowByWholeRows)
{
    struct WheelCase
    {
        std::vector<float> notches;
        float offset;
    };
    // The wheel speed is 50 units a notch: half a row, which still moves a whole one.
    const WheelCase cases[] = {
        {{-1}, 100}, {{-1, -1}, 200}, {{-3}, 200}, {{-1, 1}, 0}, {{1}, 0}, {{-10}, 300}, {{-1, -1, -1, -1}, 300},
    };
    for (const WheelCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.notches.size() << " notches, first " << c.notches.front());
        for (float notch : c.notches)
            input().mouseScroll(0, notch);
        expectSettledAt(c.offset);
        // Four notches cover the three rows of the longest way back and one spare, so the next
        // case starts from 0 again.
        for (int back = 0; back < 4; ++back)
            input().mouseScroll(0, 1);
        expectSettledAt(0);
    }
}

TEST_F(ScrollMenuColumnTest, ADragPastTheEndRestsOnTheLastStop)
{
    // Pulls up by 650 units where only 300 are possible; the way back is 850 and must stop at 0.
    input().drag({engine::Vec2(200, 250), engine::Vec2(200, 300), engine::Vec2(200, 900)});
    expectSettledAt(300);
    input().drag({engine::Vec2(200, 250), engine::Vec2(200, 200), engine::Vec2(200, -600)});
    expectSettledAt(0);
}

TEST_F(ScrollMenuColumnTest, AFlingRestsOnTheNearestStopAndASecondDuringTheSnapStillDoes)
{
    // 140 units up lie nearest to the stop at 100.
    input().drag({engine::Vec2(200, 250), engine::Vec2(200, 310), engine::Vec2(200, 390)});
    step(3);
    // The first snap (to 100) is still moving the rows when the second fling starts.
    input().drag({engine::Vec2(200, 250), engine::Vec2(200, 320), engine::Vec2(200, 420)});
    // Counted from the stop at 100, the second drag adds 170, and 270 lies nearest to 300. A snap
    // based on the half-moved rows could leave them between stops.
    expectSettledAt(300);
}

TEST_F(ScrollMenuColumnTest, ArrowKeysStepWholeRowsBetweenTheEnds)
{
    // Three presses reach the end and the other two must not be stored up: a single press upwards
    // then has to land on 200.
    for (int i = 0; i < 5; ++i)
        input().keyTyped(engine::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    expectSettledAt(300);
    input().keyTyped(engine::EventKeyboard::KeyCode::KEY_UP_ARROW);
    expectSettledAt(200);
}

TEST_F(ScrollMenuTest, PushedButtonsAreFoundByNameBeforeTheLayersOwnChildren)
{
    menu = Factory::shared().build<ScrollMenu>("scrollmenu");
    ASSERT_TRUE(menu);
    IntrusivePtr<mlMenuItem> item = menu->push("images/square.png", nullptr);
    ASSERT_TRUE(item);
    item->setName("play");
    IntrusivePtr<engine::Node> outside(engine::Node::create());
    // Gives a node outside the clipping the same name as the button, to show that the lookup by
    // name prefers the items. "other" shows that it still falls back to the menu's own children.
    menu->addChildNotScissor(outside, 0, "play");
    IntrusivePtr<engine::Node> other(engine::Node::create());
    menu->addChildNotScissor(other, 0, "other");

    EXPECT_EQ(menu->getItemsCount(), 1u);
    EXPECT_EQ(menu->getItemByName("play"), item.ptr());
    EXPECT_EQ(menu->getChildByName("play"), item.ptr());
    EXPECT_EQ(menu->getChildByName("other"), other.ptr());
    EXPECT_EQ(item->getParent(), menu->getContainer());

    // Detaches the items from the container but leaves the nodes added outside the clipping.
    menu->removeAllItems();
    EXPECT_EQ(menu->getItemsCount(), 0u);
    EXPECT_EQ(item->getParent(), nullptr);
    EXPECT_EQ(outside->getParent(), menu.ptr());
}

TEST_F(ScrollMenuTest, ADisabledMenuTakesNoTouches)
{
    makeRow(3, false);
    menu->setEnabled(false);
    input().tap(engine::Vec2(300, 350));
    EXPECT_EQ(counts[1], 0);
    // Enabled again before hiding, so that the second tap tests visibility alone.
    menu->setEnabled(true);
    menu->setVisible(false);
    input().tap(engine::Vec2(300, 350));
    EXPECT_EQ(counts[1], 0);
}

}  // namespace
}  // namespace td::test
