// Windows open and close in their real time whatever the frame rate: the director steps the time its
// clock says has passed (here a controlled clock at 15 and at 60 frames per second).
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "ml/NodeHelpers.h"
#include "scenes/title/SettingsLayer.h"
#include "tests/title_screen/TitleLaunch.h"

namespace td::test
{
namespace
{

// From the window descriptions: popping in takes 0.25 s, shrinking away 0.2 s.
constexpr double kPopSeconds = 0.25;
constexpr double kShrinkSeconds = 0.2;

class WindowTimingTest : public TitleLaunch, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        TitleLaunch::SetUp();
        ASSERT_TRUE(launch());
        engine::Director::getInstance()->setClock([this] { return _now; });
        engine::Director::getInstance()->mainLoopRealTime();
    }

    // Clock seconds until `done` holds, stepping real-time frames of 1 / fps (at most 5 s).
    double secondsUntil(const std::function<bool()>& done)
    {
        double start = _now;
        while (!done() && _now - start < 5.0)
        {
            _now += 1.0 / GetParam();
            engine::Director::getInstance()->mainLoopRealTime();
        }
        return _now - start;
    }

    double _now = 100.0;
};

TEST_P(WindowTimingTest, AWindowPopsInAndShrinksAwayInItsRealDuration)
{
    const double frame = 1.0 / GetParam();
    tapNode(&title(), "block/menu/settings");
    IntrusivePtr<SettingsLayer> settings = topWindowAs<SettingsLayer>();
    ASSERT_TRUE(settings);
    engine::Node* window = getNodeByPath(settings.ptr(), "window");
    ASSERT_NE(window, nullptr);

    bool small = false;
    double popped = secondsUntil([window, &small] {
        small = small || window->getScale() < 1.f;
        return small && window->getScale() == 1.f;
    });
    EXPECT_GE(popped, kPopSeconds - frame);
    EXPECT_LE(popped, kPopSeconds + frame);

    pressBack();
    double closed = secondsUntil([&settings] { return settings->getParent() == nullptr; });
    EXPECT_GE(closed, kShrinkSeconds - frame);
    EXPECT_LE(closed, kShrinkSeconds + 2 * frame);
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, WindowTimingTest, ::testing::Values(15, 60));

}  // namespace
}  // namespace td::test
