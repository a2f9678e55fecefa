// A desktop window resized while the title runs: the design resolution follows the window's new shape
// and the title and its windows are laid out again, instead of standing letterboxed in black bars.
// The frames are written as PNGs to the test's temporary folder to look at.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>

#include "app/AppDelegate.h"
#include "engine/desktop/DesktopBackend.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/texture/ContentScale.h"
#include "ml/NodeHelpers.h"
#include "scenes/title/LevelsLayer.h"
#include "tests/title_screen/OffscreenTitle.h"

namespace td::test
{
namespace
{

struct Resize
{
    const char* name;
    int width, height;
};

std::ostream& operator<<(std::ostream& out, const Resize& resize)
{
    return out << resize.name;
}

class TitleResizeTest : public OffscreenTitle, public ::testing::WithParamInterface<Resize>
{
protected:
    void SetUp() override
    {
        TitleLaunch::SetUp();
        if (!openWindow(engine::Size(1366, 768)))
            GTEST_SKIP() << "no off-screen display";
    }

    // The window takes the new size, and the platform says so as it does when the user drags an edge.
    void resizeWindow(int width, int height)
    {
        SDL_SetWindowSize(desktop->getWindow(), width, height);
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        event.window.data1 = width;
        event.window.data2 = height;
        desktop->handleEvent(event);
        step();
    }

    engine::FrameImage capture(const std::string& what)
    {
        return OffscreenTitle::capture(std::string("resize_") + GetParam().name + "_" + what);
    }

    static engine::Size design() { return engine::Director::getInstance()->getWinSize(); }
    static const engine::View& view() { return *engine::Director::getInstance()->getOpenGLView(); }

    // The design area fills the frame (no bars) and has the frame's shape.
    void expectNoBars()
    {
        const engine::Size frame = view().getFrameSize();
        const engine::Rect& viewport = view().getViewportRect();
        EXPECT_NEAR(viewport.origin.x, 0.f, 0.5f);
        EXPECT_NEAR(viewport.origin.y, 0.f, 0.5f);
        EXPECT_NEAR(viewport.size.width, frame.width, 0.5f);
        EXPECT_NEAR(viewport.size.height, frame.height, 0.5f);
        EXPECT_EQ(design(), designResolutionFor(frame, false));
        EXPECT_EQ(scene().getContentSize(), design());
    }

    void expectCentred(engine::Node* node, const std::string& what)
    {
        ASSERT_NE(node, nullptr) << what;
        const engine::Vec2 centre = centreOf(node);
        EXPECT_NEAR(centre.x, design().width / 2, 1.f) << what;
        EXPECT_NEAR(centre.y, design().height / 2, 1.f) << what;
    }
};

TEST_P(TitleResizeTest, TheTitleTakesTheWindowsNewShape)
{
    const Resize& to = GetParam();
    const float contentScale = engine::ContentScale::get();
    resizeWindow(to.width, to.height);
    ASSERT_EQ(view().getFrameSize(), engine::Size(float(to.width), float(to.height)))
        << "the window did not resize";
    expectNoBars();
    EXPECT_EQ(engine::ContentScale::get(), contentScale) << "the art keeps the scale it was read at";
    expectCentred(getNodeByPath(&title(), "block"), "block");
    const engine::FrameImage frame = capture("title");
    // Sky in the top corners, meadow in the bottom ones: the picture reaches every edge.
    const engine::Size screen = design();
    for (const engine::Vec2& corner :
         {engine::Vec2(3, screen.height - 3), engine::Vec2(screen.width - 3, screen.height - 3)})
    {
        const engine::Color4B sky = at(frame, corner);
        EXPECT_GT(sky.b, sky.r + 40) << "sky at " << corner.x;
    }
    for (const engine::Vec2& corner : {engine::Vec2(3, 3), engine::Vec2(screen.width - 3, 3)})
    {
        const engine::Color4B meadow = at(frame, corner);
        EXPECT_GT(meadow.g, meadow.b + 30) << "meadow at " << corner.x;
    }
    // The buttons answer where they now stand.
    tapNode(&title(), "block/menu/play");
    step(kSettle);
    auto* levels = topWindowAs<LevelsLayer>();
    ASSERT_NE(levels, nullptr);
    expectCentred(getNodeByPath(levels, "window"), "the level list");
}

TEST_P(TitleResizeTest, AnOpenWindowAndTheDimmedTitleBehindItFollowTheResize)
{
    const Resize& to = GetParam();
    tapNode(&title(), "block/menu/settings");
    step(kSettle);
    engine::Layer* settings = topWindow();
    ASSERT_NE(settings, &title());
    resizeWindow(to.width, to.height);
    step(kSettle);
    expectNoBars();
    expectCentred(getNodeByPath(settings, "window"), "the settings window");
    const engine::FrameImage frame = capture("settings");
    // Every corner shows the dimmed, blurred title: dark, but no black bar.
    const engine::Size screen = design();
    for (const engine::Vec2& corner :
         {engine::Vec2(3, 3), engine::Vec2(screen.width - 3, 3), engine::Vec2(3, screen.height - 3),
          engine::Vec2(screen.width - 3, screen.height - 3)})
    {
        const engine::Color4B dimmed = at(frame, corner);
        EXPECT_GT(brightness(dimmed), 8) << corner.x << "x" << corner.y;
        EXPECT_LT(brightness(dimmed), 90) << corner.x << "x" << corner.y;
    }
    // The parchment where the panel now stands.
    const engine::Color4B parchment =
        at(frame, pointOf(getNodeByPath(settings, "window/panel"), 0.25f, 0.85f));
    EXPECT_GT(brightness(parchment), 190);
    pressBack();
    step(kSettle);
    EXPECT_EQ(topWindow(), &title());
    expectCentred(getNodeByPath(&title(), "block"), "block");
}

const Resize kResizes[] = {
    {"to_4x3", 1024, 768},
    {"to_20x9", 1200, 540},
    {"to_20x9_large", 2400, 1080},
};

INSTANTIATE_TEST_SUITE_P(Windows, TitleResizeTest, ::testing::ValuesIn(kResizes),
                         [](const testing::TestParamInfo<Resize>& info)
                         { return std::string(info.param.name); });

}  // namespace
}  // namespace td::test
