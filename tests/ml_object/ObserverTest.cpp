/*
 * Checks a list of listeners keyed by integer tag, above all what happens when listeners change
 * the list while it is calling them. Listeners made by recorder() write their label and the value
 * they received into calls, and push() sends one event and returns what it produced. During a push
 * a removal silences its listener at once, while an addition waits until the outermost push ends.
 * The parameterised test runs sequences of such changes, and the single tests cover call order,
 * nesting, locking and the assertions.
 */
#include "ml/Observer.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{

class Owner;
using Listeners = ObServer<Owner, std::function<void(int)>>;

// The trigger's tag must stay below the subject's: listeners are called in ascending tag order, so
// the trigger makes its changes before the subject's turn in the same push.
constexpr int kTrigger = 1;
constexpr int kSubject = 5;

class ObServerTest : public ::testing::Test
{
protected:
    std::function<void(int)> recorder(const std::string& label)
    {
        // The label is captured by value because the listener outlives the argument it was made
        // from.
        return [this, label](int value) { calls.push_back(label + std::to_string(value)); };
    }
    std::vector<std::string> push(int value)
    {
        // Clearing first means the result holds the calls of this event only.
        calls.clear();
        list.pushevent(value);
        return calls;
    }

    Listeners list;
    std::vector<std::string> calls;
};

// Changes to the subject's tag made by another listener during one push; 'R' removes, a letter adds
// a listener of that label. `expected` is the label that listens afterwards ("" for none).
struct SequenceCase
{
    // Whether a listener labelled old holds the subject's tag before the push.
    bool subjectListening;
    const char* changes;
    const char* expected;
};

void PrintTo(const SequenceCase& c, std::ostream* os)
{
    *os << (c.subjectListening ? "listening, " : "new, ") << "changes [" << c.changes << "]";
}


class ObServerSequence : public ObServerTest, public ::testing::WithParamInterface<SequenceCase>
{
};

}  // namespace

TEST_P(ObServerSequence, ChangesDuringAPushApplyInTheirOrder)
{
    const SequenceCase& c = GetParam();
    if (c.subjectListening)
        list.add(kSubject, recorder("old"));
    bool done = false;
    list.add(kTrigger, [&](int) {
        // std::exchange sets the flag and returns its earlier value, so the changes are made in
        // the first push only and the second push just shows their result.
        if (std::exchange(done, true))
            return;
        for (const char* change = c.changes; *change; ++change)
        {
            if (*change == 'R')
                list.remove(kSubject);
            else
                list.add(kSubject, recorder(std::string(1, *change)));
        }
    });
    const bool removed = std::string(c.changes).find('R') != std::string::npos;
    // Any removal silences the old listener in this push, even when an addition follows it, and an
    // added listener is not heard yet. With Rf the first push records nothing and the second
    // records f1.
    const bool oldCalled = c.subjectListening && !removed;
    EXPECT_EQ(push(0), oldCalled ? std::vector<std::string>{"old0"} : std::vector<std::string>{});
    const std::string expected = c.expected;
    EXPECT_EQ(push(1), expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected + "1"});
}

// During a push, an addition to a taken tag is dropped unless a removal came before it: f leaves
// old in place, while Rf gives f. When several additions count, the last wins, so Rfg gives g. In
// fRg the f is dropped, R frees the tag and g takes it.
INSTANTIATE_TEST_SUITE_P(Sequences, ObServerSequence,
                         ::testing::Values(SequenceCase{true, "f", "old"},    //
                                           SequenceCase{true, "R", ""},       //
                                           SequenceCase{true, "Rf", "f"},     //
                                           SequenceCase{true, "fR", ""},      //
                                           SequenceCase{true, "Rfg", "g"},    //
                                           SequenceCase{true, "fRg", "g"},    //
                                           SequenceCase{true, "RfR", ""},     //
                                           SequenceCase{true, "RR", ""},      //
                                           SequenceCase{false, "f", "f"},     //
                                           SequenceCase{false, "fg", "g"},    //
                                           SequenceCase{false, "fR", ""},     //
                                           SequenceCase{false, "R", ""},      //
                                           SequenceCase{false, "Rf", "f"}));

TEST_F(ObServerTest, ListenersAreCalledInAscendingTagOrder)
{
    list.add(30, recorder("c"));
    list.add(10, recorder("a"));
    list.add(20, recorder("b"));
    EXPECT_EQ(push(7), (std::vector<std::string>{"a7", "b7", "c7"}));
}

TEST_F(ObServerTest, OutsideAPushAddReplacesAndRemoveErases)
{
    // Outside a push the second addition replaces the first, unlike an addition to a taken tag
    // during a push.
    list.add(kSubject, recorder("old"));
    list.add(kSubject, recorder("new"));
    EXPECT_EQ(push(0), std::vector<std::string>{"new0"});
    list.remove(kSubject);
    // Removing a tag that is no longer there is allowed and changes nothing.
    list.remove(kSubject);
    EXPECT_TRUE(push(0).empty());
}

TEST_F(ObServerTest, AListenerThatRemovesItselfIsCalledThisTimeNotTheNext)
{
    list.add(kSubject, [this](int value) {
        calls.push_back("self" + std::to_string(value));
        // The listener removes itself while its own function is running, so the list must keep
        // that function alive until it returns.
        list.remove(kSubject);
    });
    EXPECT_EQ(push(0), std::vector<std::string>{"self0"});
    EXPECT_TRUE(push(1).empty());
}

TEST_F(ObServerTest, AListenerRemovedByAnEarlierOneIsNotCalledInThatPush)
{
    list.add(kTrigger, [this](int) { list.remove(kSubject); });
    list.add(kSubject, recorder("later"));
    EXPECT_TRUE(push(0).empty());
    EXPECT_FALSE(list.has(kSubject));
}

TEST_F(ObServerTest, AnAdditionDuringAPushIsFirstCalledByTheNextPush)
{
    list.add(kTrigger, [this](int) { list.add(kSubject, recorder("added")); });
    EXPECT_TRUE(push(0).empty());
    EXPECT_EQ(push(1), std::vector<std::string>{"added1"});
}

TEST_F(ObServerTest, NestedPushesSeeTheSameListenersAndChangesWaitForTheOutermost)
{
    list.add(kTrigger, [&](int value) {
        if (value == 0)
        {
            list.add(kSubject, recorder("added"));
            // The inner push reaches tag 9 before the outer one does, so other1 is recorded ahead
            // of other0. The addition is still pending after the inner push, because the outer one
            // has not ended.
            list.pushevent(1);
            EXPECT_FALSE(list.has(kSubject));
        }
    });
    list.add(9, recorder("other"));
    EXPECT_EQ(push(0), (std::vector<std::string>{"other1", "other0"}));
    EXPECT_TRUE(list.has(kSubject));
}

TEST_F(ObServerTest, EventsPushedWhileLockedAreLost)
{
    list.add(kSubject, recorder("s"));
    list.lock();
    // Locks are counted: two locks need two unlocks before events get through. Events 0 and 1 are
    // dropped rather than kept, so only s2 is heard at the end.
    list.lock();
    EXPECT_TRUE(push(0).empty());
    list.unlock();
    EXPECT_TRUE(push(1).empty());
    list.unlock();
    EXPECT_FALSE(list.isLocked());
    EXPECT_EQ(push(2), std::vector<std::string>{"s2"});
}

TEST(ObServerDeathTest, MisuseAsserts)
{
    Listeners list;
    // The expected text is a regular expression, hence the escaped parentheses.
    EXPECT_DEATH(list.add(1, nullptr), "static_cast<bool>\\(function\\) \\(ml/Observer\\)");
    EXPECT_DEATH(list.unlock(), "_lockCounter > 0 \\(ml/Observer\\)");
}
