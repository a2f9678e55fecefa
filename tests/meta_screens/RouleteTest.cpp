// The prize wheel with a seeded generator: what a spin costs, where the wheel stops, what the prize
// gives, the empty slot it leaves, and the refusals (too few tickets, nothing left to win).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Random.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/InputInjector.h"
#include "ml/NodeHelpers.h"
#include "scenes/lab/TowerUpgrade.h"
#include "scenes/rewards/RouleteActivatorNode.h"
#include "scenes/rewards/RouleteLayer.h"
#include "support/Award.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "tests/meta_screens/MetaLaunch.h"

namespace td::test
{
namespace
{

// Each test starts on an open wheel with 12 tickets and no gold, on top of a launched meta scene.
// Since a spin costs 5, that pays for two spins, so a test can tell one charge (7 left) from two
// (2 left).
class RouleteTest : public MetaLaunch
{
protected:
    // Steps that outlast a whole spin: after this many the wheel must stand still and its prize
    // must be waiting.
    static constexpr int kTurn = 60 * 9;

    void SetUp() override
    {
        MetaLaunch::SetUp();
        ASSERT_TRUE(launchMeta());
        setTickets(12);
        setGold(0);
        wheel = openScreenAs<RouleteLayer>("roulete");
        ASSERT_NE(wheel, nullptr);
    }

    static float rotationOf(engine::Node* node)
    {
        // fmod keeps the sign of its first argument, so a wheel turned backwards gives a negative
        // rest: 810 becomes 90, and -90 stays -90 until the next line lifts it to 270.
        float r = std::fmod(node->getRotation(), 360.f);
        return r < 0 ? r + 360.f : r;
    }

    RouleteLayer* wheel = nullptr;
};

TEST_F(RouleteTest, ASeededSpinStopsOnTheDrawnPrizeWhichTheCongratulationHandsOver)
{
    ASSERT_EQ(wheel->getAwards().size(), 8u);
    // The generator is shared by the whole program, so it is seeded just before the tap: whatever
    // was drawn while the screen opened can't shift the prize.
    engine::Random48::global().seed48(7);
    tapNode(wheel, "window/menu/spin");
    step();
    EXPECT_TRUE(wheel->isSpinning());
    // The price is taken, and the lower count is already in the saved record, while the wheel
    // still turns.
    EXPECT_EQ(tickets(), 7);
    EXPECT_EQ(savedValue("scores_6"), "7");
    // The seed draws the fourth prize: one hero point.
    const int chosen = wheel->getChosen();
    ASSERT_EQ(chosen, 3);
    step(kTurn);
    ASSERT_FALSE(wheel->isSpinning());
    EXPECT_NEAR(rotationOf(wheel->getWheel()), wheel->restingRotation(chosen), 0.5f);
    // The sector under the pointer (at the bottom) is the prize's: it stands upright there.
    engine::Node* sector = getNodeByPath(wheel, "window/wheel/sector3");
    ASSERT_NE(sector, nullptr);
    // A sector turns with its parent, so its angle on the screen is the sum of both rotations.
    // Adding 360 before fmod keeps a negative sum out: 200 for the wheel and -200 for the sector
    // give 360, hence 0.
    EXPECT_NEAR(std::fmod(rotationOf(sector->getParent()) + sector->getRotation() + 360.f, 360.f), 0.f, 0.5f);
    // World y grows upwards, so a smaller y means the sector lies below the wheel's centre.
    EXPECT_LT(sector->convertToWorldSpace(engine::Vec2()).y, wheel->getWheel()->convertToWorldSpace(engine::Vec2()).y);
    engine::Layer* congratulation = topWindow();
    ASSERT_NE(congratulation, wheel);
    EXPECT_EQ(tickets(), 7);
    // Closing the wheel while the prize waits is refused: the prize would be lost.
    wheel->disappearance();
    EXPECT_FALSE(wheel->isClosing());

    // The spin has only drawn the prize. The hero point reaches the record when the congratulation
    // is answered, which is why the wheel must stay open until then.
    EXPECT_EQ(UserData::shared().get(AwardHeroPoint::kRecordKey, 0), 0);

    tapNode(congratulation, "window/menu/get");
    step(kSettle);
    EXPECT_EQ(UserData::shared().get(AwardHeroPoint::kRecordKey, 0), 1);
    EXPECT_EQ(savedValue(AwardHeroPoint::kRecordKey), "1");
    EXPECT_EQ(tickets(), 7);
    EXPECT_EQ(topWindow(), wheel);
    // Handing over clears the draw and empties the slot in place: the award is null, its
    // probability 0 and its sector gone, while the other prizes keep their indices.
    EXPECT_EQ(wheel->getChosen(), -1);
    EXPECT_FALSE(wheel->getAwards()[3]);
    EXPECT_EQ(wheel->getProbabilities()[3], 0);
    EXPECT_EQ(getNodeByPath(wheel, "window/wheel/sector3"), nullptr);
}

TEST_F(RouleteTest, ADoubleTapOnSpinSpinsOnceAndTheBackKeyTakesThePrize)
{
    engine::Random48::global().seed48(11);
    engine::Node* spin = getNodeByPath(wheel, "window/menu/spin");
    tapAt(centreOf(spin));
    step();
    // The second tap lands on the same spot while the wheel turns. A second charge would leave 2
    // tickets instead of 7.
    tapAt(centreOf(spin));
    step();
    EXPECT_EQ(tickets(), 7);
    wheel->disappearance();
    EXPECT_FALSE(wheel->isClosing());
    step(kTurn);
    // The index is read while the prize waits, because it returns to -1 once the prize is handed
    // over.
    const int chosen = wheel->getChosen();
    ASSERT_GE(chosen, 0);
    IntrusivePtr<Award> prize = wheel->getAwards()[static_cast<size_t>(chosen)];
    // The key reaches the congratulation on top, so it takes the prize and leaves the wheel open
    // beneath.
    engine::InputInjector::current().keyTyped(engine::EventKeyboard::KeyCode::KEY_BACK);
    step(kSettle);
    EXPECT_EQ(wheel->getChosen(), -1);
    EXPECT_FALSE(wheel->getAwards()[static_cast<size_t>(chosen)]);
    EXPECT_EQ(topWindow(), wheel);
}

TEST_F(RouleteTest, TooFewTicketsShowTheWindowThatSaysSoAndTakeNothing)
{
    // One ticket short of the price of 5.
    setTickets(4);
    tapNode(wheel, "window/menu/spin");
    step(kSettle);
    EXPECT_FALSE(wheel->isSpinning());
    EXPECT_EQ(tickets(), 4);
    engine::Layer* notEnough = topWindow();
    ASSERT_NE(notEnough, wheel);
    EXPECT_EQ(notEnough->getName(), "noenought");
    tapNode(notEnough, "window/menu/ok");
    step(kSettle);
    EXPECT_EQ(topWindow(), wheel);
}

TEST_F(RouleteTest, WhenEveryPrizeIsTakenTheWheelRefusesToSpinAndTakesNoTicket)
{
    // Enough for eight spins at 5 each, so no refusal inside the loop can come from a lack of
    // tickets.
    setTickets(100);
    engine::Random48::global().seed48(3);
    for (int spin = 0; spin < 8; ++spin)
    {
        ASSERT_TRUE(wheel->spin()) << spin;
        step(kTurn);
        // Takes the prize by a direct call instead of a tap on the congratulation. Without it the
        // prize would still be waiting when the next spin is asked for.
        wheel->getAward();
        step(kSettle);
    }
    for (const IntrusivePtr<Award>& award : wheel->getAwards())
        EXPECT_FALSE(award);
    // Eight spins paid, the two ticket prizes won.
    EXPECT_EQ(tickets(), 100 - 8 * RouleteLayer::kSpinPrice + 5 + 10);
    // With no prize left to draw the result is -1, the same value that stands for no chosen prize.
    // The spin is refused before it is paid: the count stays at 100 - 40 + 15 = 75.
    EXPECT_EQ(wheel->generateAward(), -1);
    EXPECT_FALSE(wheel->spin());
    EXPECT_EQ(wheel->said(), "Every prize of the wheel is taken: come back later");
    EXPECT_EQ(tickets(), 75);
    // Everything won is in the record: tower levels, hero points, gold.
    EXPECT_EQ(UserData::shared().get(AwardHeroPoint::kRecordKey, 0), 3);
    EXPECT_EQ(gold(), 400);
}

TEST_F(RouleteTest, AnActivatorInAScreenOpensTheWheelOnceThePlayerHasFiveTickets)
{
    // Closes the wheel opened by SetUp, so that the wheel found at the end can only be the one the
    // activator opened.
    pressBack();
    step(kSettle);
    setTickets(4);
    // The same node answers no at 4 tickets and yes at 5, so readiness follows the current count
    // and not the count at its creation.
    IntrusivePtr<RouleteActivatorNode> waiting = RouleteActivatorNode::create();
    EXPECT_FALSE(waiting->isReady());
    setTickets(5);
    EXPECT_TRUE(waiting->isReady());
    engine::Layer* below = topWindow();
    below->addChild(waiting.ptr());
    step(2);
    EXPECT_NE(dynamic_cast<RouleteLayer*>(topWindow()), nullptr);
    // No spin was made, so the tickets are still there: it is the opening that ends the readiness
    // and keeps a second wheel from following.
    EXPECT_FALSE(waiting->isReady());
}

// The shortest turn here has no tick, and a turn of 0.75 has a single one at its middle, 0.375.
TEST(RouleteTicks, SlowAtBothEndsAndNonePastTheStop)
{
    EXPECT_TRUE(RouleteLayer::tickTimes(0.5f).empty());
    // One tick: no middle to measure from, and no division by zero.
    const std::vector<float> one = RouleteLayer::tickTimes(0.75f);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_FLOAT_EQ(one[0], 0.375f);
    const std::vector<float> many = RouleteLayer::tickTimes(7.f);
    // Stops the test before the indexing below if there are too few ticks to compare a first and a
    // middle gap.
    ASSERT_GT(many.size(), 10u);
    for (size_t k = 1; k < many.size(); ++k)
        EXPECT_GT(many[k], many[k - 1]);
    EXPECT_LT(many.back(), 7.f);
    // Compares the gap between the first two ticks with the one around the middle index; for 12
    // ticks that is many[6] - many[5]. The wheel starts slowly, so the first gap must be more than
    // twice as long.
    const float first = many[1] - many[0];
    const float middle = many[many.size() / 2] - many[many.size() / 2 - 1];
    EXPECT_GT(first, middle * 2);
}

}  // namespace
}  // namespace td::test
