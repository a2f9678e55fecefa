// The damage formula, elements over time, slowing, and what hits report to the board.
#include <cmath>

#include "tests/battle/BattleTest.h"

namespace td::test
{
namespace
{

// Hits units directly with applyDamage and compares health, effects and the board's tallies with
// numbers worked out by hand. Most of the units come from the two helpers, which write a file for
// each and leave it to the test to hold the unit and step it with advance. Where kills, removal or
// layer calls matter, the creep is spawned on the board instead. The order of hits and frames is
// part of each case, as effects run down only when a unit is updated.
class DamageTest : public BattleTest
{
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        startEmptyBoard();
    }

    // A unit of its own file: an attacker with the positive attributes, or a target.
    IntrusivePtr<Unit> attacker(const std::string& positive)
    {
        // Both helpers share one counter, so every unit gets a file name of its own and no file is
        // overwritten within a test.
        writeUnit("attacker" + std::to_string(++_files), "unittype=\"tower\"",
                  "<effects><positive " + positive + "/></effects>" + towerMachine(""));
        return Unit::create(&board(), "ini/units", "attacker" + std::to_string(_files) + ".xml");
    }
    IntrusivePtr<Unit> target(const std::string& positive, float health = 100, float velocity = 0)
    {
        writeCreep("target" + std::to_string(++_files), health, velocity, "", positive);
        return Unit::create(&board(), "ini/units", "target" + std::to_string(_files) + ".xml");
    }
    static void advance(Unit& unit, float seconds, float dt = 0.1f)
    {
        // Rounded rather than cut off: 0.1 has no exact float, so a quotient a hair below 40 would
        // otherwise lose a frame.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / dt)); ++i)
            unit.update(dt);
    }

    int _files = 0;
};

TEST_F(DamageTest, ArmourIsTakenOffOnceBeforeShieldAndRage)
{
    struct Case
    {
        float damage;
        float armor;
        float shield;
        float rage;
        float loss;
    };
    // The fourth row fixes the order: with the shield before the armour it would give 10 x 0.5 - 4
    // = 1, not 3. The third row can't show this, since 0.5 and 2 cancel out and both orders give
    // 6.
    const Case cases[] = {
        {10, 4, 1, 1, 6},     // 10 - 4
        {10, 12, 1, 1, 0},    // armour never heals
        {10, 4, 0.5f, 2, 6},  // (10 - 4) x 0.5 x 2
        {10, 4, 0.5f, 1, 3},  // (10 - 4) x 0.5
        {7.5f, 0, 1, 3, 22.5f},
    };
    for (const Case& c : cases)
    {
        IntrusivePtr<Unit> shooter = attacker("damage=\"" + std::to_string(c.damage) + "\"");
        IntrusivePtr<Unit> hit = target("armor=\"" + std::to_string(c.armor) + "\"");
        shooter->setRageRate(c.rage);
        hit->setShieldRate(c.shield);

        hit->applyDamage(shooter, 1);

        EXPECT_FLOAT_EQ(hit->getCurrentHealth(), 100 - c.loss)
            << c.damage << " against armour " << c.armor << ", shield " << c.shield << ", rage " << c.rage;
        // The last attacker is recorded even when armour leaves no loss, as in the second row.
        EXPECT_EQ(hit->getCurrentDamager(), shooter.ptr());
    }
}

TEST_F(DamageTest, AHitThatArmourStopsStillBringsItsElementsAndSlowing)
{
    IntrusivePtr<Unit> shooter =
        attacker("damage=\"10\" fireRate=\"2\" fireTime=\"3\" velocityRate=\"0.5\" velocityTime=\"2\"");
    // Armour 12 exceeds damage 10, so health stays at 100 and everything seen below comes from the
    // effects.
    IntrusivePtr<Unit> hit = target("armor=\"12\"");

    hit->applyDamage(shooter, 1);

    EXPECT_FLOAT_EQ(hit->getCurrentHealth(), 100);
    // Read before any frame has passed, so rates and times still have their full values.
    EXPECT_FLOAT_EQ(hit->getEffect().negative.fire.rate, 2);
    EXPECT_FLOAT_EQ(hit->getEffect().negative.moveRate, 0.5f);
    EXPECT_FLOAT_EQ(hit->getEffect().negative.moveTimeLeft, 2);
}

TEST_F(DamageTest, ElementsBurnAtTheirRateOverTheResistanceForTheirTime)
{
    struct Case
    {
        const char* attack;
        const char* resist;
        // Pointers to members let one loop body check fire, ice and electro; each row names the
        // element and its total.
        mlEffect::Negative::Damage mlEffect::Negative::*element;
        float mlEffect::Negative::*total;
    };
    // rate 5 over resistance 2 burns 2.5 a second for 3 seconds: 7.5 planned; with the timers advancing
    // before the damage of each 0.1 s frame, 2.5 x (3 - 0.1) = 7.25 is taken.
    const Case cases[] = {
        {"fireRate=\"5\" fireTime=\"3\"", "fireResist=\"2\"", &mlEffect::Negative::fire,
         &mlEffect::Negative::fireTotal},
        {"iceRate=\"5\" iceTime=\"3\"", "iceResist=\"2\"", &mlEffect::Negative::ice,
         &mlEffect::Negative::iceTotal},
        {"electroRate=\"5\" electroTime=\"3\"", "electroResist=\"2\"", &mlEffect::Negative::electro,
         &mlEffect::Negative::electroTotal},
    };
    for (const Case& c : cases)
    {
        IntrusivePtr<Unit> shooter = attacker(c.attack);
        IntrusivePtr<Unit> hit = target(c.resist);

        hit->applyDamage(shooter, 1);
        // A reference to the unit's live effect, so the last check of the loop sees the total
        // after the frames and not a copy from before.
        const mlEffect::Negative& burning = hit->getEffect().negative;
        EXPECT_FLOAT_EQ((burning.*c.element).rate, 2.5f) << c.attack;
        EXPECT_FLOAT_EQ((burning.*c.element).timeLeft, 3) << c.attack;
        EXPECT_FLOAT_EQ(burning.*c.total, 7.5f) << c.attack;

        // One second longer than the burning, to show that it stops: 29 frames of 0.25 make 7.25,
        // and the remaining frames take nothing.
        advance(*hit, 4);
        EXPECT_NEAR(hit->getCurrentHealth(), 100 - 7.25f, 1e-3) << c.attack;
        EXPECT_FLOAT_EQ(burning.*c.total, 0) << c.attack;
    }
}

TEST_F(DamageTest, ALaterShorterFreezeKeepsTheLongerTimeLeft)
{
    IntrusivePtr<Unit> longFreeze = attacker("iceRate=\"1\" iceTime=\"4\"");
    IntrusivePtr<Unit> shortFreeze = attacker("iceRate=\"1\" iceTime=\"1\"");
    IntrusivePtr<Unit> hit = target("");

    hit->applyDamage(longFreeze, 1);
    advance(*hit, 2);
    // 2 of the 4 seconds are left when the 1 second freeze hits. The longer time stays: replacing
    // it would give 1 and adding would give 3.
    hit->applyDamage(shortFreeze, 1);

    // A tolerance is needed because 20 subtractions of 0.1 leave a small rounding error.
    EXPECT_NEAR(hit->getEffect().negative.ice.timeLeft, 2, 1e-4);
}

TEST_F(DamageTest, SlowingKeepsTheStrongestFactorAndTakesEffectWhileTimeIsLeft)
{
    IntrusivePtr<Unit> strong = attacker("velocityRate=\"0.5\" velocityTime=\"2\"");
    IntrusivePtr<Unit> weak = attacker("velocityRate=\"0.8\" velocityTime=\"1\"");
    IntrusivePtr<Unit> walker = target("", 100, 40);

    walker->applyDamage(strong, 1);
    advance(*walker, 0.5f);
    EXPECT_FLOAT_EQ(walker->getMover().getVelocity(), 20);
    // 2.5 seconds in all, past the 2 of the slowing, so the speed is back from 20 to 40.
    advance(*walker, 2);
    EXPECT_FLOAT_EQ(walker->getMover().getVelocity(), 40);

    walker->applyDamage(weak, 1);
    advance(*walker, 0.5f);
    // The weak hit alone would give 40 x 0.8 = 32. The stronger factor 0.5 is kept even after its
    // time has run out, and the new hit only brings time for it to work again.
    EXPECT_FLOAT_EQ(walker->getMover().getVelocity(), 20);
}

TEST_F(DamageTest, AUnitKilledTwiceInOneFrameIsReportedKilledOnce)
{
    IntrusivePtr<Unit> first = attacker("damage=\"10\"");
    IntrusivePtr<Unit> second = attacker("damage=\"10\"");
    writeCreep("weak", 10, 0);
    Unit* creep = spawnCreep("weak", engine::Point(500, 500));
    ASSERT_NE(creep, nullptr);

    creep->applyDamage(first, 1);
    // No frame lies between the hits, so the creep is at zero health but still there to be hit.
    creep->applyDamage(second, 1);

    EXPECT_EQ(board().getFinishParams().kills, 1);
    EXPECT_EQ(board().getKills(first).size(), 1u);
    EXPECT_TRUE(board().getKills(second).empty());
    EXPECT_FLOAT_EQ(board().getDamageTotal(first), 10);
    // The second hit is counted in full as damage although the creep was dead already; only the
    // kill is withheld.
    EXPECT_FLOAT_EQ(board().getDamageTotal(second), 10);
}

TEST_F(DamageTest, BurningIsNotReportedToTheBoardButKillsAllTheSame)
{
    IntrusivePtr<Unit> torch = attacker("fireRate=\"50\" fireTime=\"1\"");
    writeCreep("weak", 10, 0);
    Unit* creep = spawnCreep("weak", engine::Point(500, 500));
    creep->applyDamage(torch, 1);

    // At 50 a second the 10 health is gone in about 0.2 seconds, and the death state lasts 0.5, so
    // one second covers both. The board drops the creep in that time, so nothing below reads it.
    run(1);

    EXPECT_TRUE(board().getUnits().empty());
    EXPECT_FLOAT_EQ(board().getDamageTotal(torch), 0);
    // The kill count comes from reported hits, so a death by burning shows only in the layer's
    // death call.
    EXPECT_EQ(board().getFinishParams().kills, 0);
    EXPECT_EQ(layer().calls().deathUnit, 1);
}

}  // namespace
}  // namespace td::test
