// The shipped units' events on the first level: a paratrooper that falls takes the enemies around it
// with it.
#include "game/EllipseRange.h"
#include "game/unit/UnitDesant.h"
#include "tests/battle/BattleTest.h"

namespace td::test
{
namespace
{

class ShippedEventsTest : public BattleTest
{
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        useShippedContent();
        resetIsometricValue();
        startBattle(0);
    }

    // A creep walking slowly away from the point, along a line of its own.
    Unit* creepAt(const engine::Point& at)
    {
        return board().createCreep("infantry", {at, at + engine::Point(0, 400)}, at);
    }
};

TEST_F(ShippedEventsTest, AFallingParatrooperHurtsTheEnemiesAroundIt)
{
    const engine::Point at(500, 300);
    IntrusivePtr<UnitDesant> paratrooper = UnitDesant::create(&board(), "ini/units", "desant.xml");
    ASSERT_TRUE(paratrooper);
    paratrooper->placeAt(at);
    paratrooper->getMover().setLocation(at);
    board().addUnit(paratrooper);
    Unit* near = creepAt(at + engine::Point(40, 0));
    Unit* far = creepAt(at + engine::Point(200, 0));
    ASSERT_TRUE(near && far);
    const float health = near->getCurrentHealth();

    paratrooper->setCurrentHealth(0);
    run(2.f / 60);

    EXPECT_LT(near->getCurrentHealth(), health);
    EXPECT_FLOAT_EQ(far->getCurrentHealth(), health);
}

}  // namespace
}  // namespace td::test
