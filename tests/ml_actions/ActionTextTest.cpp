/*
 * Checks the action that counts a label's number towards a target over time. Most cases run from a
 * table: a label gets a starting text, an action is loaded from its written form and run for some
 * frames of 0.1 s, and the label's text is compared. The other tests create the action in code to
 * reach the two-decimal mode, copies, and a target that has no text. The count begins from what
 * the label shows, so the text must be set before the action runs.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/label/Label.h"
#include "engine/node/Scene.h"
#include "ml/Actions.h"
#include "ml/loadxml/xmlLoaderActions.h"
#include "tests/ml_actions/ActionsTest.h"

namespace
{

class ActionTextTest : public td::test::ActionsTest
{
protected:
    IntrusivePtr<engine::Label> addLabel(const std::string& text)
    {
        // The label joins the running scene, because the steps of a test advance only actions of
        // nodes in it.
        IntrusivePtr<engine::Label> label(engine::Label::create());
        label->setString(text);
        scene()->addChild(label);
        return label;
    }
};

struct CountCase
{
    std::string name;
    // What the label shows before the action starts.
    std::string shown;
    std::string text;
    // Frames of 0.1 s.
    int frames;
    std::string expected;
};

// GoogleTest finds this by the argument's type and names the case in its messages instead of
// dumping the bytes of the struct.
void PrintTo(const CountCase& c, std::ostream* os)
{
    *os << c.name;
}

class CountTest : public ActionTextTest, public ::testing::WithParamInterface<CountCase>
{
};

TEST_P(CountTest, CountsFromTheShownNumber)
{
    const CountCase& c = GetParam();
    auto label = addLabel(c.shown);
    IntrusivePtr<engine::Action> action = xmlLoader::load_action(c.text);
    // Checked before the run, so that a text loaded as another action, or as none, stops the test
    // here.
    ASSERT_NE(dynamic_cast<ActionText*>(action.ptr()), nullptr);
    run(label, action, c.frames);
    EXPECT_EQ(label->getString(), c.expected);
}

// The integer part is cut towards zero: half of 9 is 4.5, shown as 4, and half of -9 is shown as
// -4. With a prefix or suffix only the number between them is read, so "$10" on its way to 20 is
// "$15" at half time.
INSTANTIATE_TEST_SUITE_P(
    Table, CountTest,
    ::testing::Values(
        CountCase{"half_way_as_an_integer", "10", "Text[1,20]", 5, "15"},
        CountCase{"ends_on_the_target", "10", "Text[1,20]", 10, "20"},
        CountCase{"stays_on_the_target", "10", "Text[1,20]", 20, "20"},
        CountCase{"integer_part", "0", "Text[1,9]", 5, "4"},
        CountCase{"integer_part_towards_zero", "0", "Text[1,-9]", 5, "-4"},
        CountCase{"counts_down", "100", "Text[1,0]", 5, "50"},
        CountCase{"text_without_a_number_counts_from_0", "none", "Text[1,20]", 5, "10"},
        CountCase{"prefix_of_the_shown_text_is_not_read", "$10", "Text[1,20,$]", 5, "$15"},
        CountCase{"suffix_of_the_shown_text_is_not_read", "10pts", "Text[1,20,,pts]", 5, "15pts"},
        CountCase{"both", "x10/", "Text[1,20,x,/]", 5, "x15/"},
        CountCase{"spaces_are_removed_from_the_strings", "10", "Text[1, 20, score: , ]", 10, "score:20"},
        CountCase{"prefix_not_shown_yet", "10", "Text[1,20,$]", 10, "$20"}));

TEST_F(ActionTextTest, FloatModeWritesTwoDecimals)
{
    auto label = addLabel("1");
    // The third argument turns off whole numbers. The space in " m" survives here, whereas spaces
    // in a loaded text are removed.
    IntrusivePtr<ActionText> action = ActionText::create(1.f, 2.f, false, "", " m");
    run(label, action, 5);
    EXPECT_EQ(label->getString(), "1.50 m");
    step(5, 0.1f);
    EXPECT_EQ(label->getString(), "2.00 m");
}

TEST_F(ActionTextTest, CloneAndReverseKeepAllFiveValues)
{
    IntrusivePtr<ActionText> original = ActionText::create(2.f, 30.f, true, "<", ">");
    // The reverse is expected to behave like the clone: it counts up to the same target and not
    // back.
    std::vector<IntrusivePtr<ActionText>> copies{original->clone(), original->reverse()};
    for (ActionText* copy : copies)
    {
        EXPECT_NE(copy, original.ptr());
        EXPECT_FLOAT_EQ(copy->getDuration(), 2.f);
        // Each copy needs a fresh label, since a label already at 30 would leave nothing to count.
        // Ten frames are half of 2 s: from 10 to 30 that is 20.
        auto label = addLabel("<10>");
        run(label, copy, 10);
        EXPECT_EQ(label->getString(), "<20>");
        step(10, 0.1f);
        EXPECT_EQ(label->getString(), "<30>");
    }
}

TEST_F(ActionTextTest, TargetWithoutTextIsLoggedAndLeftAlone)
{
    td::test::LogCapture log;
    auto sprite = addSprite();
    sprite->setName("icon");
    // One frame more than the duration of 1 s needs, so the action has ended and been removed even
    // though it could write nothing.
    run(sprite, ActionText::create(1.f, 10.f, true), 11);
    EXPECT_TRUE(log.contains("ActionText: target [icon] shows no text"));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

}  // namespace
