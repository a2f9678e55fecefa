// The slot machine with a seeded generator: the stake paid before the spin, the reels showing the
// sections the win is read from, the win added afterwards, and the refusals (no stake, a stake above the
// gold, a stake below 1, closing while the reels turn).
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "engine/base/Random.h"
#include "ml/NodeHelpers.h"
#include "ml/Text.h"
#include "scenes/rewards/SlotMachineLayer.h"
#include "support/UserData.h"
#include "tests/meta_screens/MetaLaunch.h"

namespace td::test
{
namespace
{

// Each test starts on an open machine with 100 gold and no stake. The helpers press its buttons
// and read the result from the nodes on the screen, so the tests can compare what the player sees
// with the state the machine reports.
class SlotMachineTest : public MetaLaunch
{
protected:
    // Steps that outlast the turning of the reels, so that the win has been added when they are
    // over.
    static constexpr int kTurn = 60 * 6;

    void SetUp() override
    {
        MetaLaunch::SetUp();
        ASSERT_TRUE(launchMeta());
        setGold(100);
        slots = openScreenAs<SlotMachineLayer>("slotmachine");
        ASSERT_NE(slots, nullptr);
    }
    // The extra step lets the tap take effect before the caller checks the machine.
    void tap(const std::string& button)
    {
        tapNode(slots, "window/menu/" + button);
        step();
    }
    std::string reward()
    {
        return getNodeByPath<Text>(slots, "window/slotmachine/reward/value")->getString();
    }
    // The section whose symbol stands in the middle of the reel's window.
    int shownSection(int reel)
    {
        engine::Node* holder = getNodeByPath(slots, "window/slotmachine/clip/reel_" + std::to_string(reel));
        // The middle of the window lies 180 above the reel's origin. It is taken in world space
        // because the symbols hang deeper in the tree, on strips that move.
        const float middle = holder->convertToWorldSpace(engine::Vec2(0, 180)).y;
        for (const char* strip : {"0", "1"})
            for (int section = 0; section < 3; ++section)
            {
                engine::Node* symbol = getNodeByPath(holder, std::string(strip) + "/section" + std::to_string(section));
                // A symbol's position is relative to its strip, so the strip converts it. A
                // tolerance of 1 accepts rounding but not a reel that stopped between two symbols.
                if (std::abs(symbol->getParent()->convertToWorldSpace(symbol->getPosition()).y - middle) < 1.f)
                    return section;
            }
        // No symbol is centred. This never equals a valid section, so the caller's comparison
        // fails.
        return -1;
    }

    SlotMachineLayer* slots = nullptr;
};

TEST_F(SlotMachineTest, TheStakeIsPaidBeforeTheSpinAndTheWinOfTheShownSectionsAfterIt)
{
    engine::Random48::global().seed48(15);
    tap("stake50");
    EXPECT_EQ(slots->getStake(), 50);
    // Choosing a stake only notes it. The gold goes when the spin starts: 100 - 50 = 50, which is
    // saved at once.
    EXPECT_EQ(gold(), 100);
    tap("spin");
    EXPECT_TRUE(slots->isSpinning());
    EXPECT_EQ(gold(), 50);
    EXPECT_EQ(savedValue("scores_1"), "50");
    // Reels to the right stop no earlier than those to their left.
    const auto& reels = slots->getReels();
    EXPECT_LE(reels[0].steps, reels[1].steps);
    EXPECT_LE(reels[1].steps, reels[2].steps);
    step(kTurn);
    ASSERT_FALSE(slots->isSpinning());
    // Read from where the symbols stand, not from the machine's own state, so the checks below
    // prove that the picture and the paid win agree.
    const int a = shownSection(0), b = shownSection(1), c = shownSection(2);
    EXPECT_EQ(a, reels[0].current);
    EXPECT_EQ(b, reels[1].current);
    EXPECT_EQ(c, reels[2].current);
    // The seed shows three cherries: "xxx" pays twice the stake.
    EXPECT_EQ(SlotMachineLayer::patternOf(a, b, c, 0), "xxx");
    EXPECT_EQ(a, 1);
    // Twice the stake of 50 is 100, added to the 50 that were left: 150.
    EXPECT_EQ(reward(), "100");
    EXPECT_EQ(gold(), 150);
    EXPECT_EQ(savedValue("scores_1"), "150");
    // A stake serves one spin; the next needs a new choice.
    EXPECT_EQ(slots->getStake(), 0);
    EXPECT_FALSE(slots->isStaked());
}

TEST_F(SlotMachineTest, NoStakeNoSpinAndAStakeAboveTheGoldOrBelowOneIsRefused)
{
    tap("spin");
    EXPECT_FALSE(slots->isSpinning());
    EXPECT_EQ(slots->said(), "Choose a stake first");
    // Less than the 50 the button asks for, so the stake must be refused before anything is paid.
    setGold(40);
    tap("stake50");
    EXPECT_FALSE(slots->isStaked());
    EXPECT_EQ(slots->said(), "Not enough gold");
    for (const char* stake : {"stake0", "stake-20"})
    {
        // The callback is fetched by its description and called directly, which tries amounts
        // without needing a button for them. A negative stake has to be refused because paying it
        // would add gold.
        slots->get_callback_by_description(stake)(nullptr);
        EXPECT_FALSE(slots->isStaked()) << stake;
    }
    // None of the refused stakes may linger: this spin would otherwise pay with one of them.
    tap("spin");
    EXPECT_FALSE(slots->isSpinning());
    EXPECT_EQ(gold(), 40);
}

TEST_F(SlotMachineTest, WhileTheReelsTurnTheStakeStaysAndTheMachineStaysOpen)
{
    engine::Random48::global().seed48(9);
    tap("stake10");
    tap("spin");
    ASSERT_TRUE(slots->isSpinning());
    // Changing the stake now would change the win of a spin that was paid with 10.
    EXPECT_FALSE(slots->setStake(50));
    tapNode(slots, "window/menu/close");
    step(kSettle);
    EXPECT_EQ(topWindow(), slots);
    EXPECT_FALSE(slots->isClosing());
    step(kTurn);
    EXPECT_FALSE(slots->isSpinning());
    // 100 - 10 leaves 90, and the win is worked out from the sections the reels stopped on, so the
    // check holds for a losing seed as well: a multiplier of 0 gives 90, one of 2 gives 110.
    EXPECT_EQ(gold(), 90 + slots->getMultiplier(SlotMachineLayer::patternOf(
                               slots->getReels()[0].current, slots->getReels()[1].current,
                               slots->getReels()[2].current, slots->getSevenId())) *
                               10);
}

TEST_F(SlotMachineTest, AMachineDescribedWithFewerThanThreeReelsHasThree)
{
    pugi::xml_document doc;
    // Two reels and no sections are both below what a win needs, since a pattern is read from
    // three sections. Both counts come out as 3.
    doc.load_string(R"(<slotmachine reel_count="2" section_height="120" section_count="0" velocity="-1"/>)");
    IntrusivePtr<SlotMachineLayer> machine = SlotMachineLayer::create();
    ASSERT_TRUE(machine);
    machine->loadXmlEntity("slotmachine", doc.first_child());
    EXPECT_EQ(machine->getReelCount(), 3);
    EXPECT_EQ(machine->getSectionCount(), 3);
}

TEST(SlotMachinePatterns, SortedSectionsThreeOrTwoEqual)
{
    struct Case
    {
        int a, b, c;
        const char* pattern;
    };
    // Section 0 is passed as the seven. Order does not matter: 0,1,0 and 1,0,0 are both "77x". A
    // pair of another symbol is "xx" even when the odd one is a seven, as in 0,2,2, and three
    // different sections give an empty pattern.
    const Case cases[] = {{0, 0, 0, "777"}, {2, 2, 2, "xxx"}, {0, 1, 0, "77x"}, {1, 0, 0, "77x"},
                          {2, 1, 2, "xx"},  {1, 2, 1, "xx"},  {0, 2, 2, "xx"},  {0, 1, 2, ""}};
    // The three sections are printed on failure, because all cases share this one line.
    for (const Case& c : cases)
        EXPECT_EQ(SlotMachineLayer::patternOf(c.a, c.b, c.c, 0), c.pattern) << c.a << c.b << c.c;
}

}  // namespace
}  // namespace td::test
