// The shipped creeps that use skills, on the proving ground: the medic heals, the shield bearer raises
// its shield, the boss stands to roar and shields itself.
#include "game/EllipseRange.h"
#include "game/effects/ShootsEffectHealing.h"
#include "game/unit/UnitSkillCounter.h"
#include "game/unit/UnitSkillMedic.h"
#include "game/unit/UnitSkillRunTasksByTime.h"
#include "tests/battle/BattleTest.h"

namespace td::test
{
namespace
{

// Plays three shipped creeps through their skills on a real level and checks the numbers of the
// shipped data. SetUp loads that data, starts the battle and builds one tower, which the tests
// name as the source of the hits they deal by hand. creep() puts a unit on the first lane; from
// there a test either lets time pass with run() or calls applyDamage, then reads state, health,
// shield rate and child nodes. The times sit just before and just after an expected switch, so
// changing a shipped duration or hit count means changing them here too.
class SkilledCreepsTest : public BattleTest
{
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        useShippedContent();
        resetIsometricValue();
        startBattle(kProvingGround);
        gun = board().buildTower("machinegun", 1, nullptr);
        ASSERT_NE(gun, nullptr);
    }

    // A creep on the first lane of the first route, some way along it.
    Unit* creep(const std::string& name, size_t along = 1)
    {
        // The creep gets the lane's tail as its route and starts on the tail's first point; with
        // the default of 1 the lane's first point is dropped. `along` must stay below the lane's
        // point count, or rest.front() has no element to read.
        const std::vector<engine::Point>& lane = board().getCreepsRoutes().front().main;
        std::vector<engine::Point> rest(lane.begin() + static_cast<std::ptrdiff_t>(along), lane.end());
        return board().createCreep(name, rest, rest.front());
    }

    // Passed as the attacker to applyDamage, and the source of the damage figure in the shield
    // test.
    IntrusivePtr<Unit> gun;
};

TEST_F(SkilledCreepsTest, TheMedicStopsToHealTheCreepsAroundIt)
{
    Unit* medic = creep("medic");
    ASSERT_NE(medic, nullptr);
    ASSERT_EQ(medic->getSkills().size(), 1u);
    ASSERT_NE(dynamic_cast<UnitSkillMedic*>(medic->getSkills().front().ptr()), nullptr);
    Unit* wounded = creep("infantry");
    ASSERT_NE(wounded, nullptr);
    wounded->setCurrentHealth(wounded->getHealth() - 50);
    const float hurt = wounded->getCurrentHealth();

    // One round of healing fits in this time: a gain of exactly 30 rules out both none and two.
    run(5.1f);
    EXPECT_FLOAT_EQ(wounded->getCurrentHealth(), hurt + 30);
    EXPECT_TRUE(medic->isState(MachineUnit::state_stop));
    ASSERT_FALSE(layer().getEffects().empty());
    EXPECT_NE(dynamic_cast<ShootsEffectHealing*>(layer().getEffects().back().ptr()), nullptr);
    // At 6.4 seconds in total the medic must walk again and its healing effect must be gone.
    run(1.3f);
    EXPECT_TRUE(medic->isState(MachineUnit::state_move));
    EXPECT_TRUE(layer().getEffects().empty());
}

TEST_F(SkilledCreepsTest, TheShieldBearerRaisesItsShieldOnTheSixthHitForThreeSeconds)
{
    Unit* bearer = creep("shield");
    ASSERT_NE(bearer, nullptr);
    engine::Node* bubble = bearer->getChildByName("shield");
    ASSERT_NE(bubble, nullptr);
    // Five hits are one short of the switch, so the sixth one below has to be what raises the
    // shield.
    for (int hit = 0; hit < 5; ++hit)
        bearer->applyDamage(gun, 1);
    EXPECT_FALSE(bubble->isVisible());
    bearer->applyDamage(gun, 1);
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_FLOAT_EQ(bearer->getShieldRate(), 0.25f);
    // Armour 2 first, then the shield takes three quarters.
    const float before = bearer->getCurrentHealth();
    // The damage is read from the tower, so the expectation follows its data. What passes is a
    // quarter of (damage - 2) for each hit, hence hit / 4 after one and hit / 2 after two.
    const float hit = gun->getEffect().positive.damage - 2;
    bearer->applyDamage(gun, 1);
    EXPECT_FLOAT_EQ(bearer->getCurrentHealth(), before - hit / 4);
    bearer->applyDamage(gun, 1);
    EXPECT_FLOAT_EQ(bearer->getCurrentHealth(), before - hit / 2);
    // No hit falls in this time, so the shield has to end by the clock.
    run(3.1f);
    EXPECT_FALSE(bubble->isVisible());
    EXPECT_FLOAT_EQ(bearer->getShieldRate(), 1);
}

TEST_F(SkilledCreepsTest, TheBossStandsToRoarEveryTwelveSecondsAndShieldsItselfAfterTenHits)
{
    Unit* boss = creep("boss");
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(boss->getSkills().size(), 2u);
    EXPECT_NE(dynamic_cast<UnitSkillCounter*>(boss->getSkills()[0].ptr()), nullptr);
    EXPECT_NE(dynamic_cast<UnitSkillRunTasksByTime*>(boss->getSkills()[1].ptr()), nullptr);

    // The stand must begin between 11.9 and 12.2 seconds and end between 13.4 and 13.7.
    run(11.9f);
    EXPECT_TRUE(boss->isState(MachineUnit::state_move));
    run(0.3f);
    EXPECT_TRUE(boss->isState(MachineUnit::state_stop));
    const engine::Point standing = boss->getPosition();
    run(1.2f);
    EXPECT_EQ(boss->getPosition(), standing);
    run(0.3f);
    EXPECT_TRUE(boss->isState(MachineUnit::state_move));

    // No time passes in the two loops, so both switches come from hits alone: the tenth raises the
    // shield and, by the sixth after it, the shield is down.
    for (int hit = 0; hit < 10; ++hit)
        boss->applyDamage(gun, 1);
    EXPECT_FLOAT_EQ(boss->getShieldRate(), 0.5f);
    EXPECT_TRUE(boss->getChildByName("shield")->isVisible());
    for (int hit = 0; hit < 6; ++hit)
        boss->applyDamage(gun, 1);
    EXPECT_FLOAT_EQ(boss->getShieldRate(), 1);
}

}  // namespace
}  // namespace td::test
