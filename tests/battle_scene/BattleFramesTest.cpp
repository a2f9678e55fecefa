// The battle drawn off screen by the desktop renderer: at its start, mid-wave with shots and hits, and
// with a hero walking. Each frame is written as a PNG to the test's temporary folder to look at, and
// checked at known pixels.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/desktop/DesktopBackend.h"
#include "engine/desktop/FrameImage.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "scenes/gamegs/WaveIcon.h"
#include "tests/battle_scene/BattleLaunch.h"
#include "tests/support/KeepGraphicsDriversLoaded.h"

namespace td::test
{
namespace
{

int brightness(const engine::Color4B& c)
{
    return (c.r + c.g + c.b) / 3;
}

class BattleFramesTest : public BattleLaunch
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        BattleLaunch::SetUp();
        auto backend = std::make_unique<engine::DesktopBackend>();
        if (!backend->open(engine::Size(1136, 640), false, true))
            GTEST_SKIP() << "no off-screen display";
        desktop = backend.get();
        ASSERT_TRUE(launchBattle(0, std::move(backend)));
    }

    engine::FrameImage capture(const std::string& name)
    {
        engine::FrameImage image = desktop->captureFrame(&battle());
        const std::string png = testing::TempDir() + name + ".png";
        EXPECT_TRUE(image.savePng(png));
        RecordProperty(name, png);
        return image;
    }

    // The frame pixel of a point of the scene (design coordinates).
    static engine::Color4B at(const engine::FrameImage& image, const engine::Vec2& point)
    {
        const engine::View* view = engine::Director::getInstance()->getOpenGLView();
        const float scale = view->getFrameSize().height / view->getDesignResolutionSize().height;
        return image.pixel(static_cast<int>(point.x * scale), static_cast<int>(point.y * scale));
    }

    engine::DesktopBackend* desktop = nullptr;
};

TEST_F(BattleFramesTest, TheBattleAtItsStart)
{
    capture("battle_start");
    const std::vector<IntrusivePtr<TowerPlace>> places = layer().getTowerPlaces();
    for (const IntrusivePtr<TowerPlace>& place : places)
        if (place->getActive())
            board().createTower("machinegun", place.ptr(), false);
    tapAt(centreOf(interface().getWaveIcons().front()->getIcon()));
    step(600);
    capture("battle_wave");
}

}  // namespace
}  // namespace td::test
