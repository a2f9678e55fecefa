// The window: what it takes from the view, resizing, and refusing a window nobody could see.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/desktop/DesktopBackend.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "tests/engine_desktop/DesktopTest.h"

namespace td::test
{
namespace
{

// Checks that a window takes its title and size from a view, passes a resize back to it, and is
// refused when there is no display. The fixture tests share the opened backend, while the last
// test opens backends of its own with the display variables removed.
class WindowTest : public DesktopTest
{
};

TEST_F(WindowTest, TitleAndFrameSizeComeFromTheView)
{
    engine::View view("Tower Defence", engine::Size(320, 180), false);
    ASSERT_TRUE(backend().createWindow(view));
    EXPECT_STREQ(SDL_GetWindowTitle(backend().getWindow()), "Tower Defence");
    EXPECT_EQ(view.getFrameSize(), engine::Size(320, 180));
}

TEST_F(WindowTest, ResizedWindowResizesTheViewsFrame)
{
    SDL_SetWindowSize(backend().getWindow(), 300, 150);
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    backend().handleEvent(event);
    // A 300 x 150 frame fits the 200 x 150 design area at scale 1, leaving (300 - 200) / 2 = 50 on
    // each side.
    engine::View* view = engine::Director::getInstance()->getOpenGLView();
    EXPECT_EQ(view->getFrameSize(), engine::Size(300, 150));
    // The design area keeps its aspect, centred.
    EXPECT_EQ(view->getViewportRect(), engine::Rect(50, 0, 200, 150));
}

// Restores an environment variable when it goes.
class EnvironmentOverride
{
public:
    explicit EnvironmentOverride(const char* name) : _name(name)
    {
        if (const char* value = std::getenv(name))
            _saved = value;
        unsetenv(name);
    }
    ~EnvironmentOverride()
    {
        if (_saved)
            setenv(_name, _saved->c_str(), 1);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* _name;
    // Empty means the variable was not set, which differs from being set to an empty string.
    std::optional<std::string> _saved;
};

TEST(DesktopWindow, WithoutADisplayOnlyAnOffscreenWindowOpens)
{
    EnvironmentOverride driver("SDL_VIDEODRIVER"), display("DISPLAY"), wayland("WAYLAND_DISPLAY");
    LogCapture log;
    {
        engine::DesktopBackend shown;
        EXPECT_FALSE(shown.open(engine::Size(64, 64), false, false));
        EXPECT_TRUE(shown.isHeadless());
    }
    EXPECT_TRUE(log.contains("no display to show a window on"));
    engine::DesktopBackend hidden;
    EXPECT_TRUE(hidden.open(engine::Size(64, 64), false, true));
    EXPECT_FALSE(hidden.isHeadless());
}

}  // namespace
}  // namespace td::test
