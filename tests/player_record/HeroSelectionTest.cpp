// The selected heroes: reading with the squad limits, choosing with and without an active slot.
#include <string>
#include <vector>

#include "support/UserData.h"
#include "tests/player_record/RecordTest.h"

namespace td::test
{
namespace
{

using Heroes = std::vector<unsigned>;

class HeroSelectionTest : public RecordTest
{
protected:
    // A negative count writes an empty setting, which stands for a number of heroes that was never
    // configured.
    void limits(int count, int min, int max)
    {
        config("heroesCount", count < 0 ? "" : std::to_string(count));
        config("heroesCountSelectMin", std::to_string(min));
        config("heroesCountSelectMax", std::to_string(max));
    }
    UserData& record() { return UserData::shared(); }
};

// A stored list is cleaned, cut to the maximum and then padded to the minimum with the lowest
// heroes not yet in it. For "-1,3" with a minimum of 2, the -1 is dropped, 3 stays and hero 0 is
// added. With no count configured, an index such as 9 has no upper bound. A maximum of 0 gives an
// empty squad even when the minimum is 1.
TEST_F(HeroSelectionTest, StoredSelectionReadsBackWithinTheLimits)
{
    struct Case
    {
        int count;  // -1: not configured
        int min;
        int max;
        const char* stored;
        Heroes expected;
    };
    const Case cases[] = {
        {5, 2, 3, "4", {4, 0}},
        {5, 2, 3, "0", {0, 1}},  // padding skips the hero already chosen
        {5, 2, 3, "1,1,2,3", {1, 2, 3}},
        {5, 2, 3, "1,2,3,4", {1, 2, 3}},
        {5, 1, 3, "", {0}},
        {5, 2, 3, "", {0, 1}},
        {5, 2, 3, "7", {0, 1}},  // no such hero
        {5, 1, 3, "x,2", {2}},
        {5, 2, 3, "-1,3", {3, 0}},
        {5, 2, 3, " 2 , 1", {2, 1}},
        {2, 3, 3, "", {0, 1}},  // fewer heroes than the smallest squad
        {-1, 1, 3, "9", {9}},
        {5, 1, 0, "1", {}},
    };
    for (const Case& c : cases)
    {
        limits(c.count, c.min, c.max);
        record().write("hero_current", c.stored);
        EXPECT_EQ(record().hero_getSelected(), c.expected)
            << "[" << c.stored << "] with " << c.count << " heroes, " << c.min << ".." << c.max;
    }
}

// With five heroes the valid indexes are 0 to 4, so 9 is reported with the same message as a word
// that is no number.
TEST_F(HeroSelectionTest, UnreadableEntriesAreLogged)
{
    limits(5, 1, 3);
    record().write("hero_current", "2,seven,9");
    LogCapture log;
    record().hero_getSelected();
    EXPECT_TRUE(log.contains("[seven] is not a hero index"));
    EXPECT_TRUE(log.contains("[9] is not a hero index"));
}

// Slot -1 means no active slot: the hero goes to the end, and one already chosen moves there, so
// "0,1,2" plus 1 gives "0,2,1". With an active slot the hero replaces what is in it, and its other
// place in the list is removed: hero 2 in slot 0 of "0,1,2" gives "2,1".
TEST_F(HeroSelectionTest, SelectingPutsTheHeroInTheSquad)
{
    struct Case
    {
        int slot;
        const char* stored;
        unsigned index;
        const char* expected;
    };
    const Case cases[] = {
        {-1, "0,1,2", 3, "1,2,3"},  // a full squad drops its oldest choice
        {-1, "0,1", 3, "0,1,3"},   {-1, "0,1,2", 1, "0,2,1"}, {1, "0,1,2", 4, "0,4,2"},
        {0, "0,1,2", 2, "2,1"},    {2, "0", 3, "0,3"},  // the gap is filled with hero 0, already in the squad
    };
    limits(5, 1, 3);
    for (const Case& c : cases)
    {
        record().write("hero_current", c.stored);
        record().hero_setActiveSlot(c.slot);
        record().hero_select(c.index);
        // Reads the stored text and not hero_getSelected(), whose padding and limits could hide
        // what was really written.
        EXPECT_EQ(record().get("hero_current", ""), c.expected)
            << "slot " << c.slot << " [" << c.stored << "] + " << c.index;
    }
}

// Duplicates keep their first place, so 2,0,2,1,0 is stored as "2,0,1". Writing the array and
// unselecting a hero notify the observers once each, which makes two.
TEST_F(HeroSelectionTest, UnselectingAndWritingTellTheObservers)
{
    limits(5, 1, 3);
    int told = 0;
    record().observerHeroes().add(1, [&] { ++told; });
    record().hero_writeArray({2, 0, 2, 1, 0});
    EXPECT_EQ(record().get("hero_current", ""), "2,0,1");
    record().hero_unselect(0);
    EXPECT_EQ(record().get("hero_current", ""), "2,1");
    EXPECT_EQ(told, 2);
}

// A maximum of 3 allows slots 0 to 2, so 3 is the first one outside. Setting the slot is accepted,
// and the check comes when a hero is selected. The death test runs that call in a child process,
// so this one carries on.
TEST_F(HeroSelectionTest, ActiveSlotBeyondTheSquadStopsTheProgram)
{
    limits(5, 1, 3);
    record().hero_setActiveSlot(3);
    EXPECT_DEATH(record().hero_select(1), "_currentHeroSlot < max");
}

}  // namespace
}  // namespace td::test
