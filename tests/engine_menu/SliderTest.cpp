/*
 * Sends simulated touches at a slider and checks its percent, its sprites and the events it
 * reports. The fixture's listener stores each event together with the percent read at that moment,
 * so the expected lists fix both the order and the values: DOWN, then CHANGED when the value
 * moved, then UP or CANCEL. The bar is 200 wide, which makes one percent two units and lets the
 * expected numbers be read off the touch positions. Later tests set the percent from code, swap
 * textures and remove the slider from its own listener.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"
#include "engine/ui/Slider.h"
#include "tests/engine_label/UiTest.h"

using namespace engine;

namespace td::test
{
namespace
{

using Event = std::pair<Slider::EventType, int>;
using Events = std::vector<Event>;
constexpr auto CHANGED = Slider::EventType::ON_PERCENTAGE_CHANGED;
constexpr auto DOWN = Slider::EventType::ON_SLIDEBALL_DOWN;
constexpr auto UP = Slider::EventType::ON_SLIDEBALL_UP;
constexpr auto CANCEL = Slider::EventType::ON_SLIDEBALL_CANCEL;

// A 200 x 20 bar centred on (512, 384): its left end is at x 412.
class SliderTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        writePng("bar.png", 200, 20);
        writePng("progress.png", 200, 20);
        writePng("ball.png", 30, 30);
        writePng("ball_pressed.png", 30, 30);
        writePng("ball_disabled.png", 30, 30);
        _slider = Slider::create("bar.png", "ball.png");
        _slider->loadProgressBarTexture("progress.png");
        _slider->loadSlidBallTexturePressed("ball_pressed.png");
        _slider->loadSlidBallTextureDisabled("ball_disabled.png");
        _slider->setPosition(Vec2(512, 384));
        // The percent is read while the event is being reported, so an entry such as {DOWN, 25}
        // shows that the value is set before DOWN goes out.
        _slider->addEventListener(
            [this](Ref* sender, Slider::EventType type)
            { _events.emplace_back(type, static_cast<Slider*>(sender)->getPercent()); });
        _scene->addChild(_slider);
    }
    // Turns a distance from the bar's left end into a scene point at the bar's middle height:
    // at(50) is (462, 384), a quarter of the way along.
    static Vec2 at(float barX, float y = 384) { return Vec2(412 + barX, y); }

    Slider* _slider = nullptr;
    Events _events;
};

TEST_F(SliderTest, ATapOnTheBarSetsThePercentAndReportsIt)
{
    EXPECT_EQ(_slider->getContentSize(), Size(200, 20));
    input().tap(at(50));
    EXPECT_EQ(_slider->getPercent(), 25);
    EXPECT_EQ(_events, (Events{{DOWN, 25}, {CHANGED, 25}, {UP, 25}}));
    // The progress image is cut to 50 of its 200 units, not squeezed into them.
    EXPECT_EQ(_slider->getProgressBarRenderer()->getTextureRect(), Rect(0, 0, 50, 20));
    // In the slider's own space: 50 along the bar and half of its height of 20.
    EXPECT_EQ(_slider->getShownBall()->getPosition(), Vec2(50, 10));
    // The same place again changes nothing.
    _events.clear();
    input().tap(at(50));
    EXPECT_EQ(_events, (Events{{DOWN, 25}, {UP, 25}}));
}

TEST_F(SliderTest, DraggingFollowsTheFingerWithinZeroToHundred)
{
    input().touchBegan(0, at(20));
    EXPECT_TRUE(_slider->isPressed());
    // Kept to compare with the ball shown after the lift; the two states use separate sprites.
    Sprite* pressed = _slider->getShownBall();
    EXPECT_TRUE(pressed->isVisible());
    // Far above the bar, yet still followed: once a touch is taken only its x counts. 151 of 200
    // is 75.5 percent, rounded to 76.
    input().touchMoved(0, at(151, 500));
    EXPECT_EQ(_slider->getPercent(), 76);
    input().touchMoved(0, at(300));
    // The lift position counts as well: -40 is clamped to 0 and reported as CHANGED before UP.
    input().touchEnded(0, at(-40));
    EXPECT_EQ(_events,
              (Events{{DOWN, 10}, {CHANGED, 10}, {CHANGED, 76}, {CHANGED, 100}, {CHANGED, 0}, {UP, 0}}));
    EXPECT_FALSE(_slider->isPressed());
    EXPECT_FALSE(pressed->isVisible());
    EXPECT_NE(_slider->getShownBall(), pressed);
}

TEST_F(SliderTest, OnlyTouchesOnTheBarOrTheBallAreTaken)
{
    _slider->setPercent(50);
    // 12 above the middle misses the bar, which reaches only 10, and x 50 is clear of the ball at
    // 85..115.
    input().tap(at(50, 384 + 12));
    input().tap(at(-10));
    EXPECT_TRUE(_events.empty());
    // The ball (30 x 30 around the bar's middle) reaches above the bar.
    input().tap(at(106, 384 + 13));
    // 13 above the middle is off the bar but within the ball's 15, and 106 of 200 is 53 percent.
    EXPECT_EQ(_events, (Events{{DOWN, 53}, {CHANGED, 53}, {UP, 53}}));
}

TEST_F(SliderTest, CancelledDragsAndDisabledSliders)
{
    input().touchBegan(0, at(100));
    input().touchCancelled(0, at(150));
    // The cancel came at 150, which would be 75 percent. Its position is ignored, unlike that of a
    // lift.
    EXPECT_EQ(_events, (Events{{DOWN, 50}, {CHANGED, 50}, {CANCEL, 50}}));
    EXPECT_FALSE(_slider->isPressed());

    _events.clear();
    _slider->setEnabled(false);
    EXPECT_EQ(_slider->getShownBall()->getTexture(),
              TextureCache::getInstance()->getTextureForKey("ball_disabled.png"));
    input().tap(at(150));
    EXPECT_TRUE(_events.empty());
    EXPECT_EQ(_slider->getPercent(), 50);
}

TEST_F(SliderTest, SetPercentClampsAndIsNotReported)
{
    struct Case
    {
        int set, expected;
    } cases[] = {{-5, 0}, {0, 0}, {55, 55}, {100, 100}, {250, 100}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.set);
        _slider->setPercent(c.set);
        EXPECT_EQ(_slider->getPercent(), c.expected);
        // Two units per percent, so 55 gives a width of 110.
        EXPECT_EQ(_slider->getProgressBarRenderer()->getContentSize().width, 2.f * c.expected);
        EXPECT_EQ(_slider->getShownBall()->getPositionX(), 2.f * c.expected);
    }
    // Only touches are reported; setting the value from code is silent, even where it changes.
    EXPECT_TRUE(_events.empty());
}

TEST_F(SliderTest, TexturesFromSpriteFramesAndTextures)
{
    Texture2D* sheet = TextureCache::getInstance()->addImage("bar.png");
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::createWithTexture(sheet, Rect(0, 0, 120, 10)), "short_bar");
    // With PLIST the name is looked up among the sprite frames instead of the files.
    Slider* slider = Slider::create("short_bar", "", Slider::TextureResType::PLIST);
    EXPECT_EQ(slider->getContentSize(), Size(120, 10));
    slider->loadTexture(Slider::Part::BALL_NORMAL, TextureCache::getInstance()->addImage("ball.png"));
    EXPECT_EQ(slider->getShownBall()->getContentSize(), Size(30, 30));
    LogCapture log;
    slider->loadBarTexture("no_such_frame", Slider::TextureResType::PLIST);
    EXPECT_TRUE(log.contains("no sprite frame named [no_such_frame]"));
    // A failed load leaves the old bar and its size in place.
    EXPECT_EQ(slider->getContentSize(), Size(120, 10));
    // Without a pressed image the normal ball stays shown while pressed.
    _scene->addChild(slider);
    // Well away from the fixture's slider, whose bar starts at x 412, so the touch can only belong
    // to this one.
    slider->setPosition(Vec2(100, 100));
    input().touchBegan(0, Vec2(100, 100));
    EXPECT_EQ(slider->getShownBall()->getTexture(),
              TextureCache::getInstance()->getTextureForKey("ball.png"));
    EXPECT_TRUE(slider->getShownBall()->isVisible());
    input().touchEnded(0, Vec2(100, 100));
}

TEST_F(SliderTest, TheListenerMayRemoveTheSlider)
{
    // Takes the place of the fixture's listener; if both were called, each event would be listed
    // twice.
    _slider->addEventListener(
        [this](Ref* sender, Slider::EventType type)
        {
            _events.emplace_back(type, _slider->getPercent());
            if (type == CHANGED)
                static_cast<Node*>(sender)->removeFromParent();
        });
    input().drag({at(50), at(100), at(150)});
    // Removal ends the touch silently: the moves to 100 and 150 and the lift add nothing, not even
    // CANCEL.
    EXPECT_EQ(_events, (Events{{DOWN, 25}, {CHANGED, 25}}));
    EXPECT_EQ(_scene->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace td::test
