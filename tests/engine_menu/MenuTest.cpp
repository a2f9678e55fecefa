/*
 * Sends simulated touches at a menu in a scene and checks which items light up, fire or stay
 * silent. Items built by the fixture's helper append their name to one shared trace, so a single
 * comparison shows both which callbacks ran and in what order. A typical test places items by
 * their centre, sends a tap or a began/moved/ended sequence, and then reads the trace together
 * with the menu's state. The last tests turn to layout and appearance: alignment, content size,
 * and the image or colour an item shows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/label/Label.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItemImage.h"
#include "engine/menu/MenuItemLabel.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"
#include "tests/engine_label/UiTest.h"

using namespace engine;

namespace td::test
{
namespace
{

class MenuTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The three images share one size, so the rects worked out in the tests hold whichever of
        // them is shown.
        writePng("normal.png", 100, 40);
        writePng("selected.png", 100, 40);
        writePng("disabled.png", 100, 40);
        _menu = Menu::create();
        // With the menu at the origin and unscaled, an item's position is also the scene point to
        // touch.
        _menu->setPosition(Vec2());
        _scene->addChild(_menu);
    }

    // A 100 x 40 item centred on `position` that traces its activation.
    MenuItemImage* addItem(const std::string& name, const Vec2& position, int z = 0,
                           const std::string& disabled = "disabled.png")
    {
        // The name is captured by value because the callback runs long after this call has
        // returned; the trace is reached through the fixture, which must outlive the item.
        auto* item = MenuItemImage::create("normal.png", "selected.png", disabled,
                                           [this, name](Ref*) { _trace.push_back(name); });
        item->setPosition(position);
        _menu->addChild(item, z);
        return item;
    }

    // Does not own the menu. The scene's child list keeps it alive, so a test that detaches the
    // menu and uses it again has to retain it first.
    Menu* _menu = nullptr;
    std::vector<std::string> _trace;
};

using Trace = std::vector<std::string>;

TEST_F(MenuTest, ATapActivatesTheItemUnderTheFinger)
{
    MenuItemImage* item = addItem("play", Vec2(200, 100));
    // Centre (200, 100) less half of 100 x 40 gives the corner (150, 80).
    EXPECT_EQ(item->rect(), Rect(150, 80, 100, 40));
    input().tap(Vec2(300, 300));
    // One unit inside the right edge at 250 and the top edge at 120. The tap before it misses, so
    // a single entry is expected.
    input().tap(Vec2(249, 119));
    EXPECT_EQ(_trace, Trace{"play"});

    // The same tap in two halves, to look at the item while the finger is down.
    input().touchBegan(0, Vec2(200, 100));
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(_menu->getState(), Menu::State::TRACKING_TOUCH);
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    input().touchEnded(0, Vec2(200, 100));
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_EQ(_trace, (Trace{"play", "play"}));
    EXPECT_EQ(_menu->getState(), Menu::State::WAITING);
}

TEST_F(MenuTest, DraggingOffCancelsAndDraggingBackActivates)
{
    MenuItemImage* item = addItem("play", Vec2(200, 100));
    // The item ends at x 250, so the drag finishes 150 units beyond it.
    input().drag({Vec2(200, 100), Vec2(400, 100)});
    EXPECT_TRUE(_trace.empty());
    EXPECT_FALSE(item->isSelected());

    input().touchBegan(0, Vec2(200, 100));
    input().touchMoved(0, Vec2(400, 100));
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(_menu->getSelectedItem(), nullptr);
    // Within 150..250 again. The menu has to go on tracking the finger while nothing is selected,
    // or this move would not bring the item back.
    input().touchMoved(0, Vec2(210, 100));
    EXPECT_TRUE(item->isSelected());
    input().touchEnded(0, Vec2(210, 100));
    EXPECT_EQ(_trace, Trace{"play"});

    // Lifted elsewhere without a move: not activated.
    input().touchBegan(0, Vec2(200, 100));
    input().touchEnded(0, Vec2(600, 600));
    input().touchBegan(0, Vec2(200, 100));
    input().touchCancelled(0, Vec2(200, 100));
    // Still the one entry from the drag that came back; neither the lift at (600, 600) nor the
    // cancelled touch adds another.
    EXPECT_EQ(_trace, Trace{"play"});
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(_menu->getState(), Menu::State::WAITING);
}

TEST_F(MenuTest, MovingReselectsTheItemUnderTheFinger)
{
    MenuItemImage* left = addItem("left", Vec2(100, 100));
    MenuItemImage* right = addItem("right", Vec2(300, 100));
    input().touchBegan(0, Vec2(100, 100));
    // A single move jumps from the left item (x 50..150) to the right one (x 250..350), with no
    // point in the gap between them.
    input().touchMoved(0, Vec2(300, 100));
    EXPECT_FALSE(left->isSelected());
    EXPECT_TRUE(right->isSelected());
    input().touchEnded(0, Vec2(300, 100));
    EXPECT_EQ(_trace, Trace{"right"});
}

TEST_F(MenuTest, DisabledItemsAndMenusTakeNoTouches)
{
    MenuItemImage* item = addItem("play", Vec2(200, 100));
    MenuItemImage* bare = addItem("bare", Vec2(400, 100), 0, "");
    std::vector<std::string> behind;
    auto* fallback = EventListenerTouchOneByOne::create();
    fallback->onTouchBegan = [&behind](Touch*, Event*)
    {
        behind.push_back("behind");
        // Counts the touches that the menu lets through without claiming them itself.
        return false;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(fallback, 1);

    item->setEnabled(false);
    bare->setEnabled(false);
    EXPECT_TRUE(item->getDisabledImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    // Without a disabled image the normal one stays shown.
    EXPECT_TRUE(bare->getNormalImage()->isVisible());
    input().tap(Vec2(200, 100));
    input().tap(Vec2(400, 100));
    EXPECT_TRUE(_trace.empty());
    // Both taps fell on disabled items and still reached the listener behind, so a disabled item
    // does not swallow a touch.
    EXPECT_EQ(behind.size(), 2u);

    item->setEnabled(true);
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    _menu->setEnabled(false);
    input().tap(Vec2(200, 100));
    EXPECT_TRUE(_trace.empty());
    // A menu disabled while a finger is down activates nothing.
    _menu->setEnabled(true);
    input().touchBegan(0, Vec2(200, 100));
    _menu->setEnabled(false);
    input().touchEnded(0, Vec2(200, 100));
    EXPECT_TRUE(_trace.empty());
    // Two from the disabled items and one from the tap on the disabled menu. The last touch began
    // while the menu was enabled, so the menu claimed it and it is not counted here.
    EXPECT_EQ(behind.size(), 3u);
}

TEST_F(MenuTest, TheTopmostVisibleItemWins)
{
    // Covers x 150..250 and the next item 170..270, so a tap at 210 is on both and the higher z
    // decides. The pair at y 300 shares z 0, where the item added later wins.
    addItem("low", Vec2(200, 100), 1);
    MenuItemImage* high = addItem("high", Vec2(220, 100), 2);
    addItem("first", Vec2(200, 300));
    addItem("second", Vec2(220, 300));
    input().tap(Vec2(210, 100));
    input().tap(Vec2(210, 300));
    EXPECT_EQ(_trace, (Trace{"high", "second"}));

    high->setVisible(false);
    input().tap(Vec2(210, 100));
    EXPECT_EQ(_trace.back(), "low");

    // An invisible ancestor hides the whole menu from touches.
    Node* holder = Node::create();
    _scene->addChild(holder);
    // Holds the menu between leaving the scene and joining the new parent; without it the removal
    // could drop the last reference and destroy the menu.
    _menu->retain();
    _menu->removeFromParent();
    holder->addChild(_menu);
    _menu->release();
    holder->setVisible(false);
    input().tap(Vec2(210, 100));
    // Three entries so far: high, second and low. A fourth would mean that the tap got through.
    EXPECT_EQ(_trace.size(), 3u);
}

TEST_F(MenuTest, TouchesAreTakenInTheMenusOwnSpace)
{
    MenuItemImage* item = addItem("play", Vec2(0, 0));
    _menu->setPosition(Vec2(300, 200));
    _menu->setScale(2.f);
    // The item covers (-50, -20)..(50, 20) in the menu: (200, 160)..(400, 240) on screen.
    input().tap(Vec2(395, 235));
    // Five units beyond the right edge, while the tap before lies five inside both the right and
    // the top edge. Only that one may count.
    input().tap(Vec2(405, 200));
    EXPECT_EQ(_trace, Trace{"play"});
    // The rect stays in the menu's own space, untouched by the menu's position and scale.
    EXPECT_EQ(item->rect(), Rect(-50, -20, 100, 40));
    // A fresh menu is needed for this check, since the fixture has moved its own away from the
    // default position.
    EXPECT_EQ(Menu::create()->getPosition(), Vec2(512, 384));
}

TEST_F(MenuTest, ItemsAndMenusMayBeRemovedFromTheirOwnCallback)
{
    MenuItemImage* item = addItem("play", Vec2(200, 100));
    item->setCallback(
        [this](Ref* sender)
        {
            _trace.push_back("removing item");
            // After this nothing in the test holds the item, so whatever the menu does once the
            // callback returns must cope with an item that has left it.
            static_cast<Node*>(sender)->removeFromParent();
        });
    input().tap(Vec2(200, 100));
    EXPECT_EQ(_menu->getChildrenCount(), 0u);

    MenuItemImage* other = addItem("other", Vec2(200, 100));
    other->setCallback(
        [this](Ref* sender)
        {
            _trace.push_back("removing menu");
            // The next line still reads the captured `this`, so the running callback has to stay
            // alive although the item has just been told to forget it.
            static_cast<MenuItem*>(sender)->setCallback(nullptr);
            _menu->removeFromParent();
        });
    input().tap(Vec2(200, 100));
    EXPECT_EQ(_trace, (Trace{"removing item", "removing menu"}));
    EXPECT_EQ(_scene->getChildrenCount(), 0u);
    step(1);
    input().tap(Vec2(200, 100));
    EXPECT_EQ(_trace.size(), 2u);
}

TEST_F(MenuTest, LeavingTheSceneEndsATouchInProgress)
{
    MenuItemImage* item = addItem("play", Vec2(200, 100));
    // Keeps the menu alive while it is out of the scene, until it is added again below.
    _menu->retain();
    input().touchBegan(0, Vec2(200, 100));
    _menu->removeFromParent();
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(_menu->getState(), Menu::State::WAITING);
    // The finger lifts while the menu is detached and must not activate the item. The one entry
    // expected at the end comes from the tap after the menu's return.
    input().touchEnded(0, Vec2(200, 100));
    _scene->addChild(_menu);
    _menu->release();
    input().tap(Vec2(200, 100));
    EXPECT_EQ(_trace, Trace{"play"});
}

TEST_F(MenuTest, OneFingerAtATime)
{
    addItem("left", Vec2(100, 100));
    addItem("right", Vec2(300, 100));
    input().touchBegan(0, Vec2(100, 100));
    // The second finger lands on an item while the first is being tracked, so its whole touch is
    // ignored, the lift included.
    input().touchBegan(1, Vec2(300, 100));
    input().touchEnded(1, Vec2(300, 100));
    input().touchEnded(0, Vec2(100, 100));
    EXPECT_EQ(_trace, Trace{"left"});
}

TEST_F(MenuTest, ItemsAlignAroundTheMenuOrigin)
{
    // A braced list is evaluated from left to right, so the items join the menu in the order a, b,
    // c that the alignment follows.
    std::vector<MenuItemImage*> items{addItem("a", Vec2()), addItem("b", Vec2()), addItem("c", Vec2())};
    _menu->alignItemsVertically(10);
    // Three heights of 40 and two gaps of 10 make 140. The first centre is at 70 - 20 = 50, and
    // each next one 50 lower.
    EXPECT_EQ(items[0]->getPosition(), Vec2(0, 50));
    EXPECT_EQ(items[1]->getPosition(), Vec2(0, 0));
    EXPECT_EQ(items[2]->getPosition(), Vec2(0, -50));
    _menu->alignItemsHorizontally(10);
    // Three widths of 100 and two gaps of 10 make 320. The first centre is at -160 + 50 = -110,
    // and each next one 110 further right.
    EXPECT_EQ(items[0]->getPosition(), Vec2(-110, 0));
    EXPECT_EQ(items[2]->getPosition(), Vec2(110, 0));
}

TEST_F(MenuTest, ImageItemsTakeSpriteFramesOrFiles)
{
    Texture2D* sheet = TextureCache::getInstance()->addImage("normal.png");
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::createWithTexture(sheet, Rect(10, 0, 60, 30)), "button_on");
    LogCapture log;
    // The name "button_on" belongs to the frame registered above, hence the size 60 x 30 below.
    // The missing selected image costs a log line and a null image, not the whole item.
    MenuItemImage* item = MenuItemImage::create("button_on", "missing.png", MenuCallback());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(60, 30));
    EXPECT_EQ(item->getSelectedImage(), nullptr);
    EXPECT_TRUE(log.contains("missing.png"));

    item->setNormalImage(MenuItemImage::makeImage("normal.png"));
    EXPECT_EQ(item->getContentSize(), Size(100, 40));
    // The old image has to leave when the new one comes in, or there would be two children here.
    EXPECT_EQ(item->getChildrenCount(), 1u);
    EXPECT_EQ(item->getNormalImage()->getAnchorPoint(), Vec2::ANCHOR_BOTTOM_LEFT);
}

TEST_F(MenuTest, LabelItemsTakeTheLabelsSizeAndGreyOutWhenDisabled)
{
    Label* label = Label::createWithSystemFont("Play", "Arial", 20);
    auto* item = MenuItemLabel::create(label, [this](Ref*) { _trace.push_back("label"); });
    EXPECT_EQ(item->getContentSize(), label->getContentSize());
    // Changing the text through the item, not the label, lets the item take over the new size.
    // Touches are tested against that size.
    item->setString("Play again");
    EXPECT_EQ(item->getContentSize(), label->getContentSize());
    item->setPosition(Vec2(200, 100));
    _menu->addChild(item);
    input().tap(Vec2(200, 100));
    EXPECT_EQ(_trace, Trace{"label"});
    // Set on the label directly and before disabling, so that enabling has to bring back the
    // colour found at that moment.
    label->setColor(Color3B(255, 0, 0));
    item->setEnabled(false);
    EXPECT_EQ(label->getColor(), item->getDisabledColor());
    item->setEnabled(true);
    EXPECT_EQ(label->getColor(), Color3B(255, 0, 0));
}

}  // namespace
}  // namespace td::test
