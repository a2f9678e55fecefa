/*
 * Checks how a slider rounds its progress, finds its images and reports changes. Its value can be
 * set from code or by touching the bar, and only the second way reaches the callback. The fixture
 * registers a sprite sheet before each test, so the knob name resolves to a frame of that sheet
 * while the bar name is loaded as a file. Touch positions are read as a share of the bar's width.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/texture/Texture2D.h"
#include "ml/ImageManager.h"
#include "ml/Slider.h"
#include "tests/ml_widgets/WidgetTest.h"

namespace td::test
{
namespace
{

using engine::Rect;
using engine::Vec2;

const char* const kBar = "images/wide.png";
const char* const kKnob = "ui::knob.png";

// A 200 x 60 bar centred on (512, 384): its left end is at x 412.
class SliderTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The second argument becomes the prefix of the frame names, which is why the knob is
        // called "ui::knob.png".
        ImageManager::shared().load_plist("images/sheet.plist", "ui");
    }
    mlSlider* addSlider(const engine::MenuCallback& callback)
    {
        IntrusivePtr<mlSlider> slider = mlSlider::create(kBar, kBar, kKnob, kKnob, "", callback);
        slider->setPosition(Vec2(512, 384));
        scene()->addChild(slider);
        return slider;
    }
};

TEST_F(SliderTest, TheProgressKeepsWholePercents)
{
    struct Case
    {
        float set;
        float progress;
        int percent;
    };
    IntrusivePtr<mlSlider> slider = mlSlider::create();
    // Values are cut down to whole percents, not rounded: 0.555 gives 55 and 0.009 gives 0.
    // Anything outside 0 to 1 is clamped first to the nearer end.
    for (const Case& c : {Case{0.555f, 0.55f, 55}, Case{0.f, 0.f, 0}, Case{1.f, 1.f, 100},
                          Case{0.009f, 0.f, 0}, Case{1.5f, 1.f, 100}, Case{-0.2f, 0.f, 0}})
    {
        slider->setProgress(c.set);
        EXPECT_EQ(slider->getPercent(), c.percent) << c.set;
        EXPECT_FLOAT_EQ(slider->getProgress(), c.progress) << c.set;
    }
}

TEST_F(SliderTest, ARegisteredFrameNameIsTakenFromTheImageManagerAndAnyOtherNameIsAFile)
{
    mlSlider* slider = addSlider(nullptr);
    EXPECT_EQ(slider->getContentSize(), engine::Size(200, 60));
    engine::Sprite* ball = slider->getShownBall();
    EXPECT_EQ(ball->getTexture(), ImageManager::shared().spriteFrame(kKnob)->getTexture());
    // The knob shows just its 10 x 6 part of the sheet, starting at (2, 1), whereas an image
    // loaded from a file is shown whole.
    EXPECT_EQ(ball->getTextureRect(), Rect(2, 1, 10, 6));
    EXPECT_EQ(slider->getBarRenderer()->getTextureRect(), Rect(0, 0, 200, 60));

    slider->setBarTexture(kKnob);
    // The slider's size follows its bar, so a new bar texture resizes the widget.
    EXPECT_EQ(slider->getContentSize(), engine::Size(10, 6));
    slider->setSlidBallTextureNormal("images/button.png");
    EXPECT_EQ(slider->getShownBall()->getTextureRect(), Rect(0, 0, 100, 40));
}

TEST_F(SliderTest, TheCallbackHearsThePercentChangesThePlayerMakes)
{
    std::vector<int> heard;
    mlSlider* slider = addSlider([&heard](engine::Ref* sender)
                                 { heard.push_back(static_cast<mlSlider*>(sender)->getPercent()); });
    // The tap is 50 units from the left end at 412, and 50 / 200 is 25 percent.
    input().tap(Vec2(462, 384));
    EXPECT_EQ(heard, std::vector<int>{25});
    // The drag starts at the 25 percent already set, so its first point reports nothing. The
    // second point gives 100 / 200, or 50 percent, and the last moves only vertically, so it is
    // silent too.
    input().drag({Vec2(462, 384), Vec2(512, 384), Vec2(512, 390)});
    EXPECT_EQ(heard, (std::vector<int>{25, 50}));
    slider->setProgress(0.8f);
    EXPECT_EQ(heard.size(), 2u);

    slider->setCallback(nullptr);
    // Without a callback the slider still follows the touch, here down to 0 at the left end.
    input().tap(Vec2(412, 384));
    EXPECT_EQ(slider->getPercent(), 0);
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
}  // namespace td::test
