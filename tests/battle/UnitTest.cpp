// The unit: its file and properties, health and the bar, facing and depth, routes, shooting, and the
// two variants.
#include "game/unit/Bullet.h"
#include "game/unit/UnitUnstoppable.h"
#include "game/unit/UnitWithFadeEffects.h"
#include "tests/battle/BattleTest.h"

namespace td::test
{
namespace
{

// Builds units from small files written on the spot, calls their methods directly and compares the
// state they end up in. Units from the helper are not added to the board, so time reaches them
// through explicit update calls alone. The board is started first because units are created with
// it as an argument. Where a shot is tested, the bullet is looked up in the board's list.
class UnitTest : public BattleTest
{
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        startEmptyBoard();
    }

    IntrusivePtr<Unit> unit(const std::string& attributes, const std::string& body = "")
    {
        // The running number gives each unit of a test a file of its own, so several can exist
        // side by side.
        const std::string name = "unit" + std::to_string(++_files);
        writeUnit(name, attributes, body);
        return Unit::create(&board(), "ini/units", name + ".xml");
    }

    int _files = 0;
};

TEST_F(UnitTest, HealthFromTheFileScaledByTheRateWithItsBar)
{
    IntrusivePtr<Unit> plain = unit("");
    EXPECT_FLOAT_EQ(plain->getHealth(), 1);
    EXPECT_FLOAT_EQ(plain->getCurrentHealth(), 1);

    IntrusivePtr<Unit> strong = unit("health=\"200\"");
    // The rate scales full and current health together: 200 * 1.5 = 300, so the unit stays at full
    // health.
    strong->setRate(1.5f);
    EXPECT_FLOAT_EQ(strong->getHealth(), 300);
    EXPECT_FLOAT_EQ(strong->getCurrentHealth(), 300);
    EXPECT_FALSE(strong->getHealthIndicator()->isVisible());
    EXPECT_FLOAT_EQ(strong->getHealthIndicator()->getProgress(), 1);

    // The bar shows 150 / 300 = 0.5. It is visible while the unit is hurt but alive, and hidden at
    // full health and at zero.
    strong->setCurrentHealth(150);
    EXPECT_TRUE(strong->getHealthIndicator()->isVisible());
    EXPECT_FLOAT_EQ(strong->getHealthIndicator()->getProgress(), 0.5f);
    strong->setCurrentHealth(0);
    EXPECT_FALSE(strong->getHealthIndicator()->isVisible());
    EXPECT_EQ(strong->getChildByName("health_indicator"), strong->getHealthIndicator());
}

TEST_F(UnitTest, LayerTextsOfTheUnitFile)
{
    struct Case
    {
        const char* attributes;
        unsigned layer;
        unsigned allowed;
    };
    // A missing or unknown unit layer falls back to earth, and missing allowed targets mean any.
    // Several names are joined as bits, so earth and sky together give 3.
    const Case cases[] = {
        {R"(allowtargets="earth,sky")", kUnitLayerEarth, 3},
        {R"(unitlayer="" allowtargets="sea")", kUnitLayerAny, kUnitLayerSea},
        {R"(unitlayer="moon")", kUnitLayerEarth, kUnitLayerAny},
        {R"(unitlayer="sky" allowtargets="")", kUnitLayerSky, 0},
    };
    for (const Case& c : cases)
    {
        IntrusivePtr<Unit> u = unit(c.attributes);
        EXPECT_EQ(u->getUnitLayer(), c.layer) << c.attributes;
        EXPECT_EQ(u->getAllowTargets(), c.allowed) << c.attributes;
    }
}

TEST_F(UnitTest, BulletParamsByFacingAngleAndTheShotThatUsesThem)
{
    writeUnit("shell", "velocity=\"100\" radius=\"5\" maxtargets=\"0\" turnonattack=\"no\"", "");
    // Entries are separated by a bar and hold facing, rotation and offset: 90,45,0x30 means that
    // at facing 90 the bullet is turned by 45 and starts at (0, 30) from the tower.
    IntrusivePtr<Unit> tower =
        unit(R"(unittype="tower" bullet="ini/units/shell.xml" bullet_params="0,0,10x20|90,45,0x30")",
             towerMachine(""));
    writeCreep("target", 10, 0);
    Unit* creep = spawnCreep("target", engine::Point(600, 500));
    tower->placeAt(engine::Point(500, 500));

    ASSERT_EQ(tower->getBulletParams().size(), 2u);
    EXPECT_EQ(tower->getBulletParams().at(0).offset, engine::Point(10, 20));
    EXPECT_FLOAT_EQ(tower->getBulletParams().at(90).rotation, 45);
    EXPECT_EQ(tower->getBulletParams().at(90).offset, engine::Point(0, 30));

    struct Case
    {
        unsigned facing;
        engine::Point launch;
        float rotation;
    };
    // At facing 90 the launch point is (500, 500) + (0, 30) = (500, 530).
    const Case cases[] = {
        {90, engine::Point(500, 530), 45},
        {180, engine::Point(500, 500), 0},  // no entry: launched from the unit itself
    };
    for (const Case& c : cases)
    {
        tower->getMover().setCurrentAngle(c.facing);
        // The forced shot does not wait for the tower's state machine, so the facing just set is
        // the one used.
        tower->forceShoot(creep, tower->getEffect());
        // A new bullet is appended to the board's units, so the last one is the shot just fired.
        auto* bullet = dynamic_cast<Bullet*>(board().getUnits().back().ptr());
        ASSERT_NE(bullet, nullptr) << c.facing;
        EXPECT_EQ(bullet->getPosition(), c.launch) << c.facing;
        EXPECT_FLOAT_EQ(bullet->getRotation(), c.rotation) << c.facing;
        EXPECT_EQ(bullet->getShooter(), tower.ptr());
        // The bullet reports the type of a tower, although its own file names no type.
        EXPECT_EQ(bullet->getType(), UnitType::tower);
    }
}

TEST_F(UnitTest, AStandingCreepNeverTurnsATowerAnnouncesANewAngleOnce)
{
    const std::string mover =
        "<mover><params><allowangles value=\"0,90,180,270\"/><thresold value=\"45\"/></params></mover>";
    IntrusivePtr<Unit> creep = unit("unittype=\"creep\"", mover);
    IntrusivePtr<Unit> tower =
        unit("unittype=\"tower\"", mover +
                                       "<events><list name=\"on_rotate90\"><setproperty property=\"tag\" "
                                       "value=\"9\"/></list></events>");

    for (Unit* u : {creep.ptr(), tower.ptr()})
    {
        // The mover works out the angle and on_mover announces it to the unit, so both calls are
        // needed.
        u->getMover().setDirection(engine::Point(0, 1));
        u->on_mover(engine::Point(100, 100), engine::Point(0, 1));
    }
    // The creep's direction keeps its starting value of -1, while the same input turns the tower
    // to 270.
    EXPECT_EQ(creep->getDirection(), -1);
    EXPECT_EQ(tower->getDirection(), 270);

    tower->getMover().setDirection(engine::Point(0, -1));
    tower->on_mover(engine::Point(100, 100), engine::Point());
    EXPECT_EQ(tower->getDirection(), 90);
    // Reaching 90 ran the on_rotate90 list, which sets the tag to 9.
    EXPECT_EQ(tower->getTag(), 9);
    // The tag is cleared so that a second run of the list would show; the angle is unchanged, and
    // nothing may run.
    tower->setTag(0);
    tower->on_mover(engine::Point(100, 100), engine::Point());
    EXPECT_EQ(tower->getTag(), 0);
}

TEST_F(UnitTest, DepthFollowsTheMapExceptInTheSky)
{
    IntrusivePtr<Unit> walker = unit("additionalzorder=\"3\"");
    IntrusivePtr<Unit> flyer = unit("unitlayer=\"sky\" additionalzorder=\"3\"");
    for (float y : {100.f, 700.f})
    {
        walker->placeAt(engine::Point(50, y));
        flyer->placeAt(engine::Point(50, y));
        // On the ground a greater y lies further back: y = 100 gives -97 and y = 700 gives -697.
        // In the sky y plays no part, and the additional 3 is added to a fixed 9000.
        EXPECT_EQ(walker->getLocalZOrder(), static_cast<int>(-y + 3));
        EXPECT_EQ(flyer->getLocalZOrder(), 9003);
    }
}

TEST_F(UnitTest, MoveByRouteJoinsPastTheNearestPoint)
{
    IntrusivePtr<Unit> u = unit("velocity=\"10\"");
    const std::vector<engine::Point> route = {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}};
    // The nearest route point is (200, 0), about 11 away. The unit starts from its own position
    // and heads for the point after it, so it does not walk back.
    u->placeAt(engine::Point(205, 10));

    u->moveByRoute(route);

    const std::vector<engine::Point> expected = {{205, 10}, {300, 0}, {400, 0}};
    EXPECT_EQ(u->getMover().getRoute(), expected);
}

TEST_F(UnitTest, PushEventQueuesTheEventForTheNextUpdate)
{
    // The long wait of 10 seconds rules out that the state changes because its time ran out.
    IntrusivePtr<Unit> tower =
        unit("unittype=\"tower\"", towerMachine("<state_waittarget duration=\"10\"/>"));
    tower->start(MachineUnit::state_waittarget);
    NodeExt::Callback relax = tower->get_callback_by_description("push_event:relax");
    ASSERT_TRUE(static_cast<bool>(relax));

    // The callback only queues the event; the state changes in the update that follows.
    relax(nullptr);
    EXPECT_TRUE(tower->isState(MachineUnit::state_waittarget));
    tower->update(0.1f);

    EXPECT_TRUE(tower->isState(MachineUnit::state_relaxation));
    LogCapture log;
    // An unknown event name gives an empty callback and a line in the log.
    EXPECT_FALSE(static_cast<bool>(tower->get_callback_by_description("push_event:explode")));
    EXPECT_TRUE(log.contains("push_event:explode"));
}

TEST_F(UnitTest, ACreepPulsesTheColourOfItsElementUnlessItResistsIt)
{
    writeCreep("plain", 100, 0);
    writeCreep("fireproof", 100, 0, "", "fireResist=\"2\"");
    IntrusivePtr<Unit> torch = unit("", "<effects><positive fireRate=\"1\" fireTime=\"5\"/></effects>");
    IntrusivePtr<Unit> plain = board().buildCreep("plain");
    IntrusivePtr<Unit> fireproof = board().buildCreep("fireproof");

    for (Unit* creep : {plain.ptr(), fireproof.ptr()})
    {
        creep->applyDamage(torch, 1);
        // Five steps of 0.05 make 0.25 seconds.
        for (int i = 0; i < 5; ++i)
            creep->update(0.05f);
    }

    // A quarter of the pulse: half-way from white to red.
    EXPECT_EQ(plain->getColor(), engine::Color3B(255, 127, 127));
    // The resistant creep took the same hit but stays white.
    EXPECT_EQ(fireproof->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(dynamic_cast<UnitWithFadeEffects*>(plain.ptr())->getShownElement(),
              UnitWithFadeEffects::Element::fire);
}

TEST_F(UnitTest, TwoElementsTakeTurnsOnePulseEach)
{
    writeCreep("plain", 100, 0);
    // Both effects last 5 seconds, so neither runs out during the 1.3 seconds tested and the
    // change must come from the turns.
    IntrusivePtr<Unit> both =
        unit("", "<effects><positive fireRate=\"1\" fireTime=\"5\" iceRate=\"1\" iceTime=\"5\"/></effects>");
    IntrusivePtr<Unit> creep = board().buildCreep("plain");
    auto* faded = dynamic_cast<UnitWithFadeEffects*>(creep.ptr());
    creep->applyDamage(both, 1);

    creep->update(0.1f);
    EXPECT_EQ(faded->getShownElement(), UnitWithFadeEffects::Element::fire);
    // The fire pulse ends after a second; then ice shows.
    for (int i = 0; i < 12; ++i)
        creep->update(0.1f);
    EXPECT_EQ(faded->getShownElement(), UnitWithFadeEffects::Element::ice);
}

TEST_F(UnitTest, AnUnstoppableUnitWalksOnInEveryState)
{
    writeUnit("runner", "unittype=\"unstoppable\" velocity=\"60\"", creepMachine("", "move"));
    IntrusivePtr<Unit> runner = UnitUnstoppable::create(&board(), "ini/units", "runner.xml");
    runner->placeAt(engine::Point(100, 500));
    runner->moveByRoute({{100, 500}, {900, 500}});
    runner->stop();
    // The test makes sure the unit really is in the stop state, or the walk below would prove
    // nothing.
    ASSERT_TRUE(runner->isState(MachineUnit::state_stop));

    for (int i = 0; i < 60; ++i)
        runner->update(1.f / 60);

    // Sixty updates make one second, and at speed 60 that leads from 100 to 160.
    EXPECT_NEAR(runner->getPositionX(), 160, 1);
}

}  // namespace
}  // namespace td::test
