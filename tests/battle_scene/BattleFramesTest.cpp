// The battle drawn off screen by the desktop renderer: at its start, mid-wave with shots and hits, and
// with a hero walking. Each frame is written as a PNG to the test's temporary folder to look at, and
// checked at known pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/desktop/DesktopBackend.h"
#include "engine/desktop/FrameImage.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "game/unit/Bullet.h"
#include "ml/NodeHelpers.h"
#include "scenes/gamegs/WaveIcon.h"
#include "tests/battle_scene/BattleLaunch.h"
#include "tests/battle_scene/FramePixels.h"
#include "tests/support/KeepGraphicsDriversLoaded.h"

namespace td::test
{
namespace
{

int difference(const engine::Color4B& a, const engine::Color4B& b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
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
        ASSERT_TRUE(launchBattle(levelIndex, std::move(backend)));
    }

    engine::FrameImage capture(const std::string& name)
    {
        engine::FrameImage image = desktop->captureFrame(&battle());
        const std::string png = testing::TempDir() + name + ".png";
        EXPECT_TRUE(image.savePng(png));
        RecordProperty(name, png);
        return image;
    }

    // Whether a point of the scene (design coordinates) lies inside the frame.
    static bool onScreen(const engine::Vec2& point)
    {
        const engine::Size size = engine::Director::getInstance()->getOpenGLView()->getDesignResolutionSize();
        return point.x >= 0 && point.y >= 0 && point.x < size.width && point.y < size.height;
    }

    // The frame pixel of a point of the scene (design coordinates).
    static engine::Color4B at(const engine::FrameImage& image, const engine::Vec2& point)
    {
        return framePixel(image, point);
    }

    engine::DesktopBackend* desktop = nullptr;
    int levelIndex = 0;
};

// The proving ground, with a hero at its base point.
class HeroFramesTest : public BattleFramesTest
{
protected:
    void SetUp() override
    {
        levelIndex = 3;
        squad = {0};
        BattleFramesTest::SetUp();
    }
};

TEST_F(BattleFramesTest, TheBattleAtItsStartAndMidWaveWithShotsAndHits)
{
    const engine::FrameImage start = capture("battle_start");
    ASSERT_FALSE(start.empty());
    // The pause button: its blue disc; the wave icon at the map's left edge: its red disc; the charging
    // skills: grey.
    const engine::Color4B pause = at(start, pointOf(getNodeByPath(&interface(), "menu/pause"), 0.22f, 0.5f));
    EXPECT_GT(pause.b, pause.r + 60);
    WaveIcon* icon = interface().getWaveIcons().front();
    const engine::Color4B wave = at(start, pointOf(icon->getIcon(), 0.5f, 0.35f));
    EXPECT_GT(wave.r, wave.g + 80);
    EXPECT_NEAR(icon->getPosition().x, WaveIcon::kMarginX, 1);
    const engine::Color4B skill = at(start, pointOf(getNodeByPath(&interface(), "menu/desant"), 0.5f, 0.85f));
    EXPECT_LT(std::max({skill.r, skill.g, skill.b}) - std::min({skill.r, skill.g, skill.b}), 50);

    const std::vector<IntrusivePtr<TowerPlace>> places = layer().getTowerPlaces();
    std::vector<engine::Point> towers;
    for (const IntrusivePtr<TowerPlace>& place : places)
        if (place->getActive())
        {
            towers.push_back(place->getPosition());
            board().createTower(towers.size() % 2 ? "cannon" : "machinegun", place.ptr(), false);
        }
    tapAt(centreOf(icon->getIcon()));
    // Until creeps walk into the towers' reach and the shells fly.
    ASSERT_TRUE(stepUntil(
        [this]
        {
            for (const IntrusivePtr<Unit>& unit : board().getUnits())
                if (dynamic_cast<Bullet*>(unit.ptr()))
                    return true;
            return false;
        },
        60 * 30));
    step(20);
    const engine::FrameImage wave1 = capture("battle_wave");
    int creeps = 0;
    for (const IntrusivePtr<Unit>& unit : board().getUnits())
    {
        if (unit->getType() != UnitType::creep || unit->getCurrentHealth() <= 0)
            continue;
        ++creeps;
        // The creep stands where the map was bare at the start (once it has walked onto the screen).
        const engine::Vec2 body = screenOf(unit->getPosition() + engine::Point(0, 30));
        if (!onScreen(body))
            continue;
        EXPECT_GT(difference(at(start, body), at(wave1, body)), 60) << unit->getName();
    }
    EXPECT_GT(creeps, 0);
    for (const engine::Point& tower : towers)
    {
        const engine::Vec2 body = screenOf(tower + engine::Point(0, 40));
        EXPECT_GT(difference(at(start, body), at(wave1, body)), 40);
    }
}

TEST_F(HeroFramesTest, AHeroWalksWhereThePlayerTaps)
{
    ASSERT_EQ(board().getHeroes().size(), 1u);
    Unit* hero = board().getHeroes().front();
    engine::Node* button = getNodeByPath(&interface(), "menu/hero1");
    ASSERT_NE(button, nullptr);
    const engine::FrameImage before = capture("battle_hero_before");
    tapNode(&interface(), "menu/hero1");
    step();
    ASSERT_EQ(interface().getTouchMode(), GameInterface::touch_hero);
    const engine::Point from = hero->getPosition();
    const engine::Point to = onRoute(0, 0.5f);
    tapMap(to);
    step(90);
    const engine::FrameImage walking = capture("battle_hero");
    EXPECT_GT(hero->getPosition().distance(from), 30.f);
    EXPECT_LT(hero->getPosition().distance(to), from.distance(to));
    // The hero stays chosen for the next order.
    EXPECT_EQ(interface().getTouchMode(), GameInterface::touch_hero);
    // The hero is drawn where it walked, over the road where it stood before.
    const engine::Vec2 body = screenOf(hero->getPosition() + engine::Point(0, 20));
    EXPECT_GT(difference(at(before, body), at(walking, body)), 40);
    // Its button, in the bottom row beside the skills, turns from blue to the green of the chosen hero.
    EXPECT_GT(pointOf(button, 0.5f, 0.5f).x, pointOf(getNodeByPath(&interface(), "menu/bomb"), 0.5f, 0.5f).x);
    const engine::Color4B idle = at(before, pointOf(button, 0.22f, 0.5f));
    const engine::Color4B chosen = at(walking, pointOf(button, 0.22f, 0.5f));
    EXPECT_GT(idle.b, idle.g + 30);
    EXPECT_GT(chosen.g, chosen.b + 30);
    tapNode(&interface(), "menu/hero1");
    step();
    EXPECT_EQ(interface().getTouchMode(), GameInterface::touch_normal);
}

}  // namespace
}  // namespace td::test
