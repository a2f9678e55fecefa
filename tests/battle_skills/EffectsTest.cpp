// The visuals of hits in a headless battle: what each description makes, where it stands, how long it
// lasts, and the visuals units wear while an element works on them.
#include <cmath>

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

namespace td::test
{
namespace
{

// Gives effect descriptions to the layer's createEffect for a shooter and a target, then searches
// the layer's list of effects by type while run() moves the battle's clock. The gun made in SetUp
// has no allowed targets, so the visuals come from the tests' own calls; only the last test lets a
// tower fire by itself. Visuals worn by a unit also need applyDamage from the gun beforehand,
// because that is what sets the element or the slowing to work on the target.
const float kRoadY = 500;

class EffectsTest : public BattleTest
{
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        // Loaded before any unit or visual is made, as they take their frames from the image
        // manager, which this call also resets.
        loadBattleSheets();
        startEmptyBoard();
        // A gun that never aims by itself: the test gives its hits.
        writeUnit("gun1", R"(name="gun" unittype="tower" radius="150" allowtargets="")",
                  R"(<effects><positive damage="1" fireRate="1" fireTime="1" electroRate="1" electroTime="1" velocityRate="0.5" velocityTime="2"/></effects>)" +
                      towerMachine(""));
        writeCreep("walker", 1000, 0, R"(name="walker")");
        // The resistances of 2 stand against the gun's rates of 1, so neither fire nor shock takes
        // hold on this creep.
        writeCreep("resistant", 1000, 0, "", R"(fireResist="2" electroResist="2")");
        writeUnit("tank", R"(unittype="creep" health="1000" velocity="0")",
                  creepMachine() + R"(<extraproperties electro_size="big" fire_pos="0x36" freezing_pos="0x4"/>
                      <children><node type="node" name="skin"/><node type="node" name="freezing_skin" visible="no"/></children>)");
        // The gun stands 60 above the road and the creep 60 to its right on the road; the laser
        // test's lengths follow from these points.
        gun = spawnTower("gun", engine::Point(500, 560));
        creep = spawnCreep("walker", engine::Point(560, kRoadY));
    }
    // The battle goes first, while the image manager that its sprites took their frames from is
    // still there.
    void TearDown() override
    {
        BattleTest::TearDown();
        Singlton<ImageManager>::reset();
    }

public:
    // The visuals of a kind on the map (public: the tables name them).
    template <class T>
    int count()
    {
        // The cast also accepts derived kinds. A visual that is listed but does not hang on the
        // objects node is not counted, whereas all() counts the whole list.
        int n = 0;
        for (const IntrusivePtr<ShootsEffectSprite>& effect : layer().getEffects())
            if (dynamic_cast<T*>(effect.ptr()) && effect->getParent() == layer().getObjectsNode())
                ++n;
        return n;
    }
    template <class T>
    T* first()
    {
        // The earliest in the list, or null. Derived kinds match too, so asking for
        // ShootsEffectsElectro can return a fire or an ice block.
        return firstEffect<T>(layer());
    }
    int all() { return static_cast<int>(layer().getEffects().size()); }

    Unit* gun = nullptr;
    Unit* creep = nullptr;
};

TEST_F(EffectsTest, ShotVisualsLastTheirTimeAndLeaveTheMap)
{
    struct Case
    {
        const char* description;
        float lifetime;
        // Points to one instance of the count template, so that a table row can choose the type to
        // look for.
        int (EffectsTest::*count)();
    };
    const Case cases[] = {
        {"type:bullet", 0.5f, &EffectsTest::count<ShootsEffectsBullet>},
        {"type:laser,position0:0x40,width:2", 0.2f, &EffectsTest::count<ShootsEffectLaser>},
        {"type:lighting,offset:0x80", 0.5f, &EffectsTest::count<ShootsEffectsLighting>},
        {"type:medic,animation:red", 1, &EffectsTest::count<ShootsEffectHealing>},
        {"type:medic", 1, &EffectsTest::count<ShootsEffectHealing>},
    };
    for (const Case& c : cases)
    {
        layer().createEffect(gun, creep, c.description);
        EXPECT_EQ((this->*c.count)(), 1) << c.description;
        EXPECT_EQ(all(), 1) << c.description;
        // Looks 0.05 s before the end and 0.05 s after it: for the bullet at 0.45 s and at 0.55 s.
        run(c.lifetime - 0.05f);
        EXPECT_EQ((this->*c.count)(), 1) << c.description;
        run(0.1f);
        EXPECT_EQ(all(), 0) << c.description;
        // The two children left are the gun and the creep, so the visual has gone from the map and
        // not only from the list.
        EXPECT_EQ(layer().getObjectsNode()->getChildrenCount(), 2u) << c.description;
    }
}

TEST_F(EffectsTest, ASplashLandsNearTheTargetsFeetAndPlaysItsFramesOnce)
{
    layer().createEffect(gun, creep, "type:bullet");
    ShootsEffectsBullet* splash = first<ShootsEffectsBullet>();
    ASSERT_NE(splash, nullptr);
    EXPECT_LE(std::fabs(splash->getPositionX() - creep->getPositionX()), 25);
    EXPECT_LE(std::fabs(splash->getPositionY() - creep->getPositionY()), 12);
    EXPECT_TRUE(splash->isFrameDisplayed(ImageManager::shared().spriteFrame("splash::splash1_0001.png")));
    // Just short of the 0.5 s a splash lasts, when its last frame shows; had the animation started
    // over, an early frame would be there instead.
    run(0.47f);
    EXPECT_TRUE(splash->isFrameDisplayed(ImageManager::shared().spriteFrame("splash::splash1_0011.png")));
}

TEST_F(EffectsTest, ALaserStartsAtThePositionOfTheShootersFacing)
{
    struct Case
    {
        unsigned facing;
        engine::Point start;
    };
    // A facing of 90 takes position0 of the description, 135 takes position1 and 225 takes
    // position2.
    const Case cases[] = {
        {225, engine::Point(-10, 30)},
        {135, engine::Point(10, 30)},
        {90, engine::Point(0, 40)},
    };
    for (const Case& c : cases)
    {
        gun->getMover().setCurrentAngle(c.facing);
        layer().createEffect(gun, creep, "type:laser,position0:0x40,position1:10x30,position2:-10x30,width:3,color:00FF00");
        ShootsEffectLaser* beam = first<ShootsEffectLaser>();
        ASSERT_NE(beam, nullptr) << c.facing;
        const engine::Point from = gun->getPosition() + c.start;
        // The beam ends 20 above the creep's feet.
        const engine::Point to = creep->getPosition() + engine::Point(0, 20);
        EXPECT_EQ(beam->getPosition(), from) << c.facing;
        // The sprite is stretched to the distance. For the facing of 90 it runs from (500, 600) to
        // (560, 520), which is 60 across and 80 down, so its length is 100.
        EXPECT_NEAR(beam->getScaleX() * beam->getContentSize().width, from.distance(to), 0.01) << c.facing;
        // A width of 3 in the description gives a beam 6 high.
        EXPECT_NEAR(beam->getScaleY() * beam->getContentSize().height, 6, 0.01) << c.facing;
        // The engine turns clockwise for positive angles while atan2 counts the other way, hence
        // the minus sign.
        EXPECT_NEAR(beam->getRotation(), -std::atan2(to.y - from.y, to.x - from.x) * 180 / 3.14159265, 0.01);
        EXPECT_EQ(beam->getColor(), engine::Color3B(0, 255, 0));
        EXPECT_EQ(beam->getOpacity(), 0);
        run(0.1f);
        EXPECT_NEAR(beam->getOpacity(), 192, 4);
        // Takes the beam past its 0.2 s, so that first() finds the new beam in the next round and
        // not this one.
        run(0.2f);
    }
}

// The target is hit by the gun first, so that its elements and slowing work on it.
TEST_F(EffectsTest, WornVisualsOnePerUnitFollowItAndEndWithTheirElement)
{
    struct Case
    {
        const char* description;
        int (EffectsTest::*count)();
        // When the element stops working on the target.
        float lasts;
    };
    // The times are those of the gun's effects in SetUp: fireTime 1, velocityTime 2 and
    // electroTime 1.
    const Case cases[] = {
        {"type:fire", &EffectsTest::count<ShootsEffectsFire>, 1},
        {"type:freezing", &EffectsTest::count<ShootsEffectsFreezing>, 2},
        // The bolt ends after 0.5 s; the sparks stay while the shock works.
        {"type:lighting", &EffectsTest::count<ShootsEffectsElectro>, 1},
    };
    for (const Case& c : cases)
    {
        Unit* tank = spawnCreep("tank", engine::Point(540, kRoadY));
        tank->applyDamage(gun, 1);
        layer().createEffect(gun, tank, c.description);
        // The second call finds the unit already wearing this visual and must not add another.
        layer().createEffect(gun, tank, c.description);
        EXPECT_EQ((this->*c.count)(), 1) << c.description;
        // The tank is moved by hand, as its velocity is 0; the visual has to follow it to 520.
        tank->placeAt(engine::Point(520, 480));
        run(c.lasts - 0.1f);
        EXPECT_EQ((this->*c.count)(), 1) << c.description;
        // This also finds the fire and the ice block, whose classes derive from
        // ShootsEffectsElectro, so one lookup serves all three cases.
        ShootsEffectsElectro* worn = first<ShootsEffectsElectro>();
        ASSERT_NE(worn, nullptr);
        EXPECT_EQ(worn->getTarget(), tank);
        EXPECT_NEAR(worn->getPositionX(), 520, 0.01) << c.description;
        run(0.2f);
        EXPECT_EQ(all(), 0) << c.description;
        // Once the element is over the unit may wear one again.
        tank->applyDamage(gun, 1);
        layer().createEffect(gun, tank, c.description);
        EXPECT_EQ((this->*c.count)(), 1) << c.description;
        tank->setCurrentHealth(0);
        // One frame is enough after the unit's health is 0. In the lighting case the bolt goes as
        // well, long before its 0.5 s are over.
        run(1.f / 60);
        EXPECT_EQ(all(), 0) << c.description;
    }
}

TEST_F(EffectsTest, WornVisualsSitWhereTheUnitFileSays)
{
    Unit* tank = spawnCreep("tank", engine::Point(540, kRoadY));
    tank->applyDamage(gun, 1);
    layer().createEffect(gun, tank, "type:fire");
    layer().createEffect(gun, tank, "type:lighting");
    layer().createEffect(gun, tank, "type:freezing,z:5");
    auto* fire = first<ShootsEffectsFire>();
    // Taken by index, because first() would return the fire, which is of this type too. The list
    // holds the fire, the bolt and then the sparks.
    auto* electro = dynamic_cast<ShootsEffectsElectro*>(layer().getEffects().at(2).ptr());
    auto* block = first<ShootsEffectsFreezing>();
    ASSERT_TRUE(fire && electro && block);
    // The 36 is the fire_pos of the tank's unit file, and the 4 checked for the ice block is its
    // freezing_pos.
    EXPECT_EQ(fire->getPosition(), tank->getPosition() + engine::Point(0, 36));
    // Two below the unit, so the flames are drawn behind it.
    EXPECT_EQ(fire->getLocalZOrder(), tank->getLocalZOrder() - 2);
    EXPECT_EQ(electro->getLocalZOrder(), 9999);
    // The electro_size "big" in the unit file selects the frames made for tanks.
    EXPECT_TRUE(electro->isFrameDisplayed(ImageManager::shared().spriteFrame("electro::electro_tank_0001.png")));
    EXPECT_EQ(block->getPosition(), tank->getPosition() + engine::Point(0, 4));
    // The 5 comes from z:5 in the description and is counted from the unit's own order.
    EXPECT_EQ(block->getLocalZOrder(), tank->getLocalZOrder() + 5);
    EXPECT_FALSE(tank->getChildByName("skin")->isVisible());
    EXPECT_TRUE(tank->getChildByName("freezing_skin")->isVisible());
    // Just past the 2 s of slowing, after which the two skins change back.
    run(2.1f);
    EXPECT_TRUE(tank->getChildByName("skin")->isVisible());
    EXPECT_FALSE(tank->getChildByName("freezing_skin")->isVisible());
}

TEST_F(EffectsTest, NoWornVisualWhereTheElementDoesNotWork)
{
    Unit* resistant = spawnCreep("resistant", engine::Point(540, kRoadY));
    resistant->applyDamage(gun, 1);
    for (const char* description : {"type:fire", "type:lighting"})
        layer().createEffect(gun, resistant, description);
    EXPECT_EQ(count<ShootsEffectsFire>(), 0);
    EXPECT_EQ(count<ShootsEffectsElectro>(), 0);
    // The bolt is drawn even though the shock does not take hold; only the worn sparks depend on
    // that.
    EXPECT_EQ(count<ShootsEffectsLighting>(), 1);
    // Not hit, so neither burning nor slowed.
    layer().createEffect(gun, creep, "type:fire");
    layer().createEffect(gun, creep, "type:freezing");
    EXPECT_EQ(count<ShootsEffectsFire>(), 0);
    EXPECT_EQ(count<ShootsEffectsFreezing>(), 0);
}

TEST_F(EffectsTest, IceCrystalsLieOnTheRoadAroundTheShooterForItsSlowingTime)
{
    layer().createEffect(gun, creep, "type:ice");
    const int pieces = count<ShootsEffectsIce>();
    // Makes sure that the loop below has pieces to look at.
    ASSERT_GT(pieces, 5);
    for (const IntrusivePtr<ShootsEffectSprite>& piece : layer().getEffects())
    {
        EXPECT_LE(std::fabs(piece->getPositionY() - kRoadY), 20);
        // 150 is the radius in the gun's unit file.
        EXPECT_LE(piece->getPosition().distance(gun->getPosition()), 150);
        EXPECT_EQ(piece->getLocalZOrder(), -9999);
        EXPECT_EQ(piece->getOpacity(), 0);
    }
    run(0.3f);
    EXPECT_EQ(first<ShootsEffectsIce>()->getOpacity(), 200);
    // A shot while they stand restarts their time.
    run(1.2f);
    // This second shot falls 1.5 s after the first.
    layer().createEffect(gun, creep, "type:ice");
    EXPECT_EQ(count<ShootsEffectsIce>(), pieces);
    // Now 3.1 s after the first shot and 1.6 s after the second. Without the restart the 2 s of
    // slowing would be long over and the crystals gone.
    run(1.6f);
    EXPECT_EQ(count<ShootsEffectsIce>(), pieces);
    // They are all still there but already fading.
    EXPECT_LT(first<ShootsEffectsIce>()->getOpacity(), 200);
    run(0.3f);
    EXPECT_EQ(all(), 0);
    // Away from the roads nothing freezes.
    Unit* far = spawnTower("gun", engine::Point(500, 900));
    // This gun stands 400 above the road, and its radius of 150 does not reach it.
    layer().createEffect(far, creep, "type:ice");
    EXPECT_EQ(all(), 0);
}

TEST_F(EffectsTest, UnknownDescriptionsDrawNothingAndAreReportedOnce)
{
    // Must exist before the calls whose messages it counts.
    LogCapture log;
    for (int i = 0; i < 3; ++i)
    {
        layer().createEffect(gun, creep, "type:smoke");
        layer().createEffect(gun, creep, "");
    }
    EXPECT_EQ(all(), 0);
    // Three attempts with the same description leave one message.
    EXPECT_EQ(log.count("[type:smoke] names no kind of visual"), 1u);
}

TEST_F(EffectsTest, ATowersHitsMakeSplashesThatAreGoneHalfASecondAfterTheLastShot)
{
    writeTower("splasher", 1, 150, 400, R"(effect_on_shoot="type:bullet")", "", 1);
    spawnTower("splasher", engine::Point(400, 560));
    writeCreep("victim", 1000, 0);
    spawnCreep("victim", engine::Point(420, kRoadY));
    int most = 0;
    // Five seconds, one frame at a time, so that the highest number of splashes at once is not
    // missed between two looks.
    for (int frame = 0; frame < 5 * 60; ++frame)
    {
        run(1.f / 60);
        most = std::max(most, count<ShootsEffectsBullet>());
    }
    EXPECT_EQ(layer().calls().effects, 3);
    // The shots lie further apart than the 0.5 s of a splash, so each one is gone before the next
    // appears.
    EXPECT_EQ(most, 1);
    EXPECT_EQ(all(), 0);
}

}  // namespace
}  // namespace td::test
