/*
 * Runs the real launch on a desktop backend without a visible window and reads back what it draws.
 * The backend is opened before the launch, so a machine without a display gives false, not a
 * failed launch.
 */
#include "tests/title_screen/OffscreenTitle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>

#include "app/AppDelegate.h"
#include "engine/desktop/DesktopBackend.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/texture/ContentScale.h"
#include "tests/support/KeepGraphicsDriversLoaded.h"

namespace td::test
{

void OffscreenTitle::TearDown()
{
    g_windowSize = engine::Size(1366, 768);
    engine::ContentScale::set(1.f);
    TitleLaunch::TearDown();
}

bool OffscreenTitle::openWindow(const engine::Size& size)
{
    // The last argument 0 keeps a video driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    g_windowSize = size;
    auto backend = std::make_unique<engine::DesktopBackend>();
    if (!backend->open(size, false, true))
        return false;
    // Taken before the move: the director owns the backend afterwards and this pointer only
    // borrows it.
    desktop = backend.get();
    EXPECT_TRUE(launch(std::move(backend)));
    return true;
}

engine::FrameImage OffscreenTitle::capture(const std::string& name)
{
    engine::FrameImage image = desktop->captureFrame(&scene());
    EXPECT_FALSE(image.empty());
    EXPECT_TRUE(image.savePng(testing::TempDir() + name + ".png"));
    return image;
}

engine::Color4B OffscreenTitle::at(const engine::FrameImage& image, const engine::Vec2& point)
{
    const engine::View* view = engine::Director::getInstance()->getOpenGLView();
    const engine::Rect& viewport = view->getViewportRect();
    // With a viewport origin of 100 and a scale of 0.5, a scene x of 200 reads column 200.
    return image.pixel(int(viewport.origin.x + point.x * view->getScaleX()),
                       int(viewport.origin.y + point.y * view->getScaleY()));
}

}  // namespace td::test
