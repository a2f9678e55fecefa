// One frame of a small board with every hit visual, drawn off screen by the desktop renderer from the
// battle sheet, and looked at in known places. TD_SAVE_FRAMES=folder writes it as a PNG.
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/desktop/DesktopBackend.h"
#include "engine/desktop/FrameImage.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/label/FontCache.h"
#include "engine/node/LayerColor.h"
#include "engine/node/Scene.h"
#include "engine/render/GLProgramCache.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"
#include "game/effects/ShootsEffectHealing.h"
#include "game/effects/ShootsEffectLaser.h"
#include "game/effects/ShootsEffectsBullet.h"
#include "game/effects/ShootsEffectsElectro.h"
#include "game/effects/ShootsEffectsFire.h"
#include "game/effects/ShootsEffectsFreezing.h"
#include "game/effects/ShootsEffectsIce.h"
#include "game/effects/ShootsEffectsLighting.h"
#include "ml/ImageManager.h"
#include "tests/battle/BattleTest.h"
#include "tests/battle_skills/BattleSheets.h"
#include "tests/support/KeepGraphicsDriversLoaded.h"

namespace td::test
{
namespace
{

const int kWidth = 400;
const int kHeight = 300;
const float kRoadY = 150;
const engine::Color4B kGrass(70, 110, 60, 255);
const engine::Color4B kRoad(150, 120, 80, 255);

void resetCaches()
{
    engine::TextureCache::resetInstance();
    engine::SpriteFrameCache::resetInstance();
    engine::GLProgramCache::resetInstance();
    engine::FontCache::resetInstance();
}

class EffectsFrameTest : public BattleTest
{
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        resetCaches();
        engine::Director* director = engine::Director::getInstance();
        auto view = std::make_unique<engine::View>("effects", engine::Size(kWidth, kHeight), false);
        view->setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::SHOW_ALL);
        auto backend = std::make_unique<engine::DesktopBackend>();
        if (!backend->open(view->getFrameSize(), false, true) || !backend->createWindow(*view))
            GTEST_SKIP() << "no off-screen display to draw on";
        _backend = backend.get();
        director->setView(std::move(view));
        director->setBackend(std::move(backend));

        loadBattleSheets();
        writeLevel("<normal startscore=\"0\" healths=\"10\"/><routes><route name=\"0\" type=\"earth\"><main>"
                   "<point x=\"0\" y=\"150\"/><point x=\"400\" y=\"150\"/></main></route></routes>");
        const std::string tower = R"(unittype="tower" radius="130" allowtargets="")";
        writeUnit("shooter1", tower,
                  R"(<effects><positive damage="1" fireRate="1" fireTime="9" electroRate="1" electroTime="9" velocityRate="0.5" velocityTime="9"/></effects>)" +
                      towerMachine(""));
        for (const char* creep : {"infantry", "tank"})
            writeUnit(creep, R"(unittype="creep" health="100" velocity="0")",
                      creepMachine() + "<extraproperties fire_pos=\"0x26\" electro_pos=\"0x30\" electro_size=\"" +
                          (std::string(creep) == "tank" ? "big" : "small") +
                          "\" freezing_pos=\"0x0\" freezing_scale=\"1\"/><children><node type=\"sprite\" "
                          "name=\"skin\" image=\"units::creep_" +
                          creep + "_walk_90_01.png\" center=\"0.5x0.125\"/></children>");
        startBattle();
    }
    void TearDown() override
    {
        if (_scene)
            layer().getObjectsNode()->removeFromParent();
        BattleTest::TearDown();
        Singlton<ImageManager>::reset();
        resetCaches();
    }

    // The board's map on grass with its road, on screen from the first call on: `frames` frames run,
    // then the last is captured. The visuals that ended are forgotten.
    engine::FrameImage frame(int frames)
    {
        if (!_scene)
        {
            _scene = engine::Scene::create();
            _scene->addChild(engine::LayerColor::create(kGrass));
            engine::LayerColor* road = engine::LayerColor::create(kRoad, kWidth, 40);
            road->setPosition(0, kRoadY - 20);
            _scene->addChild(road);
            _scene->addChild(layer().getObjectsNode());
            engine::Director::getInstance()->runWithScene(_scene);
        }
        step(frames);
        engine::FrameImage image = _backend->captureFrame(_scene);
        if (const char* folder = std::getenv("TD_SAVE_FRAMES"))
            image.savePng(std::string(folder) + "/" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
        layer().advanceEffects(0);
        return image;
    }
    Unit* creep(const std::string& name, float x)
    {
        Unit* unit = spawnCreep(name, engine::Point(x, kRoadY));
        unit->applyDamage(shooter, 1);
        return unit;
    }
    template <class T>
    T* first()
    {
        return firstEffect<T>(layer());
    }
    static int brightness(const engine::Color4B& c) { return c.r + c.g + c.b; }

    engine::DesktopBackend* _backend = nullptr;
    engine::Scene* _scene = nullptr;
    Unit* shooter = nullptr;
};

TEST_F(EffectsFrameTest, EveryVisualIsDrawnWhereItStands)
{
    shooter = spawnTower("shooter", engine::Point(200, 215));
    Unit* burning = creep("infantry", 50);
    Unit* shocked = creep("tank", 130);
    Unit* frozen = creep("infantry", 210);
    Unit* healed = creep("infantry", 280);
    Unit* splashed = creep("infantry", 350);
    layer().createEffect(shooter, burning, "type:fire");
    layer().createEffect(shooter, shocked, "type:lighting,offset:0x40");
    layer().createEffect(shooter, frozen, "type:freezing");
    layer().createEffect(shooter, healed, "type:medic");
    layer().createEffect(shooter, splashed, "type:bullet");
    layer().createEffect(shooter, burning, "type:laser,position0:-60x40,width:2,color:FF2020");
    layer().createEffect(shooter, healed, "type:ice");
    auto* ice = first<ShootsEffectsIce>();
    auto* splash = first<ShootsEffectsBullet>();
    ASSERT_TRUE(ice && splash && first<ShootsEffectsFire>() && first<ShootsEffectsFreezing>() &&
                first<ShootsEffectHealing>() && first<ShootsEffectLaser>() && first<ShootsEffectsLighting>());
    const engine::Point crystal = ice->getPosition();
    const engine::Point splashAt = splash->getPosition();
    const int effects = static_cast<int>(layer().getEffects().size());

    const engine::FrameImage image = frame(8);
    ASSERT_FALSE(image.empty());
    // The ground, then the creeps with every visual from the one sheet.
    EXPECT_LE(_backend->getFrameStats().drawCalls, 2);
    // Nothing ended in the 8 frames the scene advanced them.
    EXPECT_EQ(static_cast<int>(layer().getEffects().size()), effects);

    // Some pixel within `r` of (x, y) passes the test: the visuals are animated art, not flat colour.
    auto near = [&image](engine::Point p, int r, auto test)
    {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (test(image.pixel(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy)))
                    return true;
        return false;
    };
    auto red = [](const engine::Color4B& c) { return c.r > 150 && c.g < 100 && c.b < 100; };
    auto flame = [](const engine::Color4B& c) { return c.r > 200 && c.g > 110 && c.b < 110; };
    auto electric = [](const engine::Color4B& c) { return brightness(c) > 600 && c.b >= c.r; };
    auto icy = [](const engine::Color4B& c) { return c.b > 170 && c.b > c.r + 20; };
    auto sparkling = [](const engine::Color4B& c) { return c.b > 180 && brightness(c) > 450; };
    auto bright = [](const engine::Color4B& c) { return brightness(c) > 550; };
    auto notRoad = [](const engine::Color4B& c) { return std::abs(brightness(c) - brightness(kRoad)) > 80; };
    auto midway = [](engine::Point a, engine::Point b) { return (a + b) * 0.5f; };

    // The beam, red, half way from the shooter's point to the burning creep's chest.
    EXPECT_TRUE(near(midway(engine::Point(140, 255), engine::Point(50, 170)), 2, red));
    // Flames behind the burning creep, their tips over its helmet.
    EXPECT_TRUE(near(engine::Point(55, 227), 6, flame));
    // The bolt half way from the shooter's orb to the shocked tank, and the sparks on the tank.
    EXPECT_TRUE(near(midway(engine::Point(200, 255), engine::Point(130, 150)), 6, electric));
    EXPECT_TRUE(near(engine::Point(130, kRoadY + 30), 15, electric));
    // The ice block over the frozen creep.
    EXPECT_TRUE(near(engine::Point(210, kRoadY + 40), 2, icy));
    // The sparkle rising on the healed creep.
    EXPECT_TRUE(near(engine::Point(280, kRoadY + 30), 15, sparkling));
    // The splash and a crystal on the road.
    EXPECT_TRUE(near(splashAt, 8, bright));
    EXPECT_TRUE(near(crystal + engine::Point(0, 10), 10, notRoad));
}

TEST_F(EffectsFrameTest, VisualsOnScreenEndByTheSceneClock)
{
    shooter = spawnTower("shooter", engine::Point(200, 215));
    Unit* target = creep("infantry", 200);
    layer().createEffect(shooter, target, "type:bullet");
    layer().createEffect(shooter, target, "type:laser");
    frame(20);
    EXPECT_EQ(first<ShootsEffectLaser>(), nullptr);
    ASSERT_NE(first<ShootsEffectsBullet>(), nullptr);
    frame(12);
    EXPECT_TRUE(layer().getEffects().empty());
}

}  // namespace
}  // namespace td::test
