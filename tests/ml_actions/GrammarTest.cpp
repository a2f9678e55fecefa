/*
 * Checks the text form of actions. Valid texts are loaded and stepped beside the same action made
 * in code, with a Look of both sprites compared after each frame; invalid ones must give null and
 * the expected log line. The remaining tests cover how arguments are read, macros, random ranges,
 * parts left out, XML sources and repeats that would otherwise run away. Macros have to be set
 * before the load that uses them, and a log capture has to exist before the load it observes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

#include <pugixml.hpp>

#include "engine/action/Blink.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseBackIn.h"
#include "engine/action/EaseBackInOut.h"
#include "engine/action/EaseBackOut.h"
#include "engine/action/EaseBezierAction.h"
#include "engine/action/EaseBounceIn.h"
#include "engine/action/EaseBounceInOut.h"
#include "engine/action/EaseBounceOut.h"
#include "engine/action/EaseIn.h"
#include "engine/action/EaseInOut.h"
#include "engine/action/EaseOut.h"
#include "engine/action/EaseSineIn.h"
#include "engine/action/EaseSineInOut.h"
#include "engine/action/EaseSineOut.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/Hide.h"
#include "engine/action/JumpBy.h"
#include "engine/action/JumpTo.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Repeat.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/RotateTo.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Show.h"
#include "engine/action/SkewBy.h"
#include "engine/action/SkewTo.h"
#include "engine/action/Spawn.h"
#include "engine/action/TintBy.h"
#include "engine/action/TintTo.h"
#include "engine/node/Node.h"
#include "ml/loadxml/Macros.h"
#include "ml/loadxml/xmlLoaderActions.h"
#include "tests/ml_actions/ActionsTest.h"

using namespace engine;

namespace
{

// No real duration is negative, so the value can mark endless actions. It is stored and compared
// unchanged, which makes the exact float comparison in the test valid.
constexpr float kInfinite = -1.f;

// What an action changes on a node.
struct Look
{
    Vec2 position;
    float scaleX, scaleY, skewX, skewY, rotation;
    int opacity, r, g, b;
    bool visible, attached;

    // Copies the values at the moment of the call, so a Look does not follow later steps. A sprite
    // taken out of the scene can still be read, because the test holds its own pointer to it; it
    // then counts as not attached.
    explicit Look(const Node& node)
        : position(node.getPosition()),
          scaleX(node.getScaleX()),
          scaleY(node.getScaleY()),
          skewX(node.getSkewX()),
          skewY(node.getSkewY()),
          rotation(node.getRotation()),
          opacity(node.getOpacity()),
          r(node.getColor().r),
          g(node.getColor().g),
          b(node.getColor().b),
          visible(node.isVisible()),
          attached(node.getParent() != nullptr)
    {
    }
    // Floats may differ by less than 0.0001, while opacity, colour and flags must match exactly.
    // Rotation is not wrapped, so 360 and 0 degrees count as different.
    bool operator==(const Look& o) const
    {
        auto near = [](float a, float b) { return std::fabs(a - b) < 1e-4f; };
        return near(position.x, o.position.x) && near(position.y, o.position.y) && near(scaleX, o.scaleX) &&
               near(scaleY, o.scaleY) && near(skewX, o.skewX) && near(skewY, o.skewY) &&
               near(rotation, o.rotation) && opacity == o.opacity && r == o.r && g == o.g && b == o.b &&
               visible == o.visible && attached == o.attached;
    }
};

// Prints all compared values, so a failing frame shows at once which of them differs.
void PrintTo(const Look& l, std::ostream* os)
{
    *os << "pos " << l.position.x << "x" << l.position.y << " scale " << l.scaleX << "x" << l.scaleY
        << " skew " << l.skewX << "x" << l.skewY << " rot " << l.rotation << " opacity " << l.opacity
        << " rgb " << l.r << "," << l.g << "," << l.b << (l.visible ? " visible" : " hidden")
        << (l.attached ? "" : " removed");
}

// The reference is a function, not an action, because the table is built before any test's SetUp
// has run; each test then makes its own action. For finite actions the frames reach past the
// duration, as in 11 frames of 0.1 s for 1 s, so the state after the end is compared too.
struct GrammarCase
{
    std::string text;
    // kInfinite for an endless action.
    float duration;
    // The same action made in code.
    std::function<Action*()> reference;
    // Frames of 0.1 s compared.
    int frames;
};

void PrintTo(const GrammarCase& c, std::ostream* os)
{
    *os << c.text;
}

Vec2 v(float x, float y)
{
    return Vec2(x, y);
}

// Each call makes a new action, so no two eases share an inner one. With 100 units in one second,
// the x position reads as the percentage of the way covered.
MoveBy* move100()
{
    return MoveBy::create(1.f, v(100.f, 0.f));
}

class GrammarTest : public td::test::ActionsTest, public ::testing::WithParamInterface<GrammarCase>
{
};

TEST_P(GrammarTest, BuildsTheActionOfTheTable)
{
    const GrammarCase& c = GetParam();
    IntrusivePtr<Action> built = xmlLoader::load_action(c.text);
    ASSERT_NE(built, nullptr);
    IntrusivePtr<Action> reference(c.reference());
    // Through a reference to a polymorphic class typeid gives the class of the object itself;
    // applied to a pointer it would give only the declared type.
    Action& builtAction = *built;
    Action& referenceAction = *reference;
    // The class must match exactly: another action with the same visible effect is not enough.
    EXPECT_EQ(typeid(builtAction), typeid(referenceAction));
    // Only a finite action has a duration. If the text built something else, the reference cast in
    // the other branch throws and the test fails.
    if (c.duration == kInfinite)
        EXPECT_TRUE(built->isInfinite());
    else
        EXPECT_FLOAT_EQ(dynamic_cast<FiniteTimeAction&>(*built).getDuration(), c.duration);

    // Two new sprites start with the same look, so any later difference comes from the actions.
    auto fromText = addSprite();
    auto fromCode = addSprite();
    fromText->runAction(built);
    fromCode->runAction(reference);
    for (int frame = 1; frame <= c.frames; ++frame)
    {
        // One step advances both sprites by the same time. Comparing after each frame, not only at
        // the end, catches a wrong easing curve that still arrives at the right place.
        step(1, 0.1f);
        ASSERT_EQ(Look(*fromText), Look(*fromCode)) << "frame " << frame;
    }
    // Both have finished, or, for RepeatForever, both still have one action running.
    EXPECT_EQ(fromText->getNumberOfRunningActions(), fromCode->getNumberOfRunningActions());
}

// Some texts use shorter names than the classes they build, such as BounceIn for EaseBounceIn.
// FadeTo with 300 must act like 255, and line breaks, tabs and spaces around arguments are
// ignored. Spawn lasts as long as its longest part, so 1 s and 0.5 s give 1 s, while Show and Hide
// add no time to a sequence.
INSTANTIATE_TEST_SUITE_P(
    Table, GrammarTest,
    ::testing::Values(
        GrammarCase{"DelayTime[1]", 1.f, [] { return DelayTime::create(1.f); }, 11},
        GrammarCase{"ScaleTo[1,2,3]", 1.f, [] { return ScaleTo::create(1.f, 2.f, 3.f); }, 11},
        GrammarCase{"ScaleBy[1,2,0.5]", 1.f, [] { return ScaleBy::create(1.f, 2.f, 0.5f); }, 11},
        GrammarCase{"SkewTo[1,10,20]", 1.f, [] { return SkewTo::create(1.f, 10.f, 20.f); }, 11},
        GrammarCase{"SkewBy[1,10,-20]", 1.f, [] { return SkewBy::create(1.f, 10.f, -20.f); }, 11},
        GrammarCase{"MoveTo[1,100,50]", 1.f, [] { return MoveTo::create(1.f, v(100.f, 50.f)); }, 11},
        GrammarCase{"MoveBy[0.5, 10, 0]", 0.5f, [] { return MoveBy::create(0.5f, v(10.f, 0.f)); }, 6},
        GrammarCase{"MoveBy[0.5,\n\t10,\r 0]", 0.5f, [] { return MoveBy::create(0.5f, v(10.f, 0.f)); }, 6},
        GrammarCase{"RotateTo[1,90]", 1.f, [] { return RotateTo::create(1.f, 90.f); }, 11},
        GrammarCase{"RotateBy[1,-45]", 1.f, [] { return RotateBy::create(1.f, -45.f); }, 11},
        GrammarCase{"JumpTo[1,100,0,50,2]", 1.f, [] { return JumpTo::create(1.f, v(100.f, 0.f), 50.f, 2); },
                    11},
        GrammarCase{"JumpBy[1,30,10,20,3]", 1.f, [] { return JumpBy::create(1.f, v(30.f, 10.f), 20.f, 3); },
                    11},
        GrammarCase{"Blink[1,5]", 1.f, [] { return Blink::create(1.f, 5); }, 11},
        GrammarCase{"FadeTo[1,128]", 1.f, [] { return FadeTo::create(1.f, 128); }, 11},
        GrammarCase{"FadeTo[1,300]", 1.f, [] { return FadeTo::create(1.f, 255); }, 11},
        GrammarCase{"FadeOut[1]", 1.f, [] { return FadeOut::create(1.f); }, 11},
        GrammarCase{"Sequence[FadeOut[0.5],FadeIn[0.5]]", 1.f,
                    [] { return Sequence::create(FadeOut::create(0.5f), FadeIn::create(0.5f)); }, 11},
        GrammarCase{"TintTo[1,255,0,128]", 1.f, [] { return TintTo::create(1.f, 255, 0, 128); }, 11},
        GrammarCase{"TintBy[1,-55,0,-100]", 1.f, [] { return TintBy::create(1.f, -55, 0, -100); }, 11},
        GrammarCase{"Sequence[MoveBy[0.5,10,0],Hide[]]", 0.5f,
                    [] { return Sequence::create(MoveBy::create(0.5f, v(10.f, 0.f)), Hide::create()); }, 7},
        GrammarCase{
            "Spawn[MoveBy[1,10,0],RotateBy[0.5,90]]", 1.f,
            [] { return Spawn::create(MoveBy::create(1.f, v(10.f, 0.f)), RotateBy::create(0.5f, 90.f)); },
            11},
        GrammarCase{"RepeatForever[RotateBy[1,90]]", kInfinite,
                    [] { return RepeatForever::create(RotateBy::create(1.f, 90.f)); }, 30},
        GrammarCase{"Repeat[RotateBy[0.5,10],3]", 1.5f,
                    [] { return Repeat::create(RotateBy::create(0.5f, 10.f), 3); }, 16},
        GrammarCase{"EaseIn[MoveBy[1,100,0],2]", 1.f, [] { return EaseIn::create(move100(), 2.f); }, 11},
        GrammarCase{"EaseOut[MoveBy[1,100,0],2]", 1.f, [] { return EaseOut::create(move100(), 2.f); }, 11},
        GrammarCase{"EaseInOut[MoveBy[1,100,0],3]", 1.f, [] { return EaseInOut::create(move100(), 3.f); },
                    11},
        GrammarCase{"BounceIn[MoveBy[1,100,0]]", 1.f, [] { return EaseBounceIn::create(move100()); }, 11},
        GrammarCase{"BounceOut[MoveBy[1,100,0]]", 1.f, [] { return EaseBounceOut::create(move100()); }, 11},
        GrammarCase{"BounceInOut[MoveBy[1,100,0]]", 1.f, [] { return EaseBounceInOut::create(move100()); },
                    11},
        GrammarCase{"BackIn[MoveBy[1,100,0]]", 1.f, [] { return EaseBackIn::create(move100()); }, 11},
        GrammarCase{"BackOut[MoveBy[1,100,0]]", 1.f, [] { return EaseBackOut::create(move100()); }, 11},
        GrammarCase{"BackInOut[MoveBy[1,100,0]]", 1.f, [] { return EaseBackInOut::create(move100()); }, 11},
        GrammarCase{"SineIn[MoveBy[1,100,0]]", 1.f, [] { return EaseSineIn::create(move100()); }, 11},
        GrammarCase{"SineOut[MoveBy[1,100,0]]", 1.f, [] { return EaseSineOut::create(move100()); }, 11},
        GrammarCase{"SineInOut[MoveBy[1,100,0]]", 1.f, [] { return EaseSineInOut::create(move100()); }, 11},
        GrammarCase{"Bezier[MoveBy[1,100,0],0,0.5,2,1]", 1.f,
                    [] { return EaseBezierAction::create(move100(), 0.f, 0.5f, 2.f, 1.f); }, 11},
        GrammarCase{"Sequence[Hide[],DelayTime[0.2],Show[]]", 0.2f,
                    [] { return Sequence::create(Hide::create(), DelayTime::create(0.2f), Show::create()); },
                    4},
        GrammarCase{"Hide[]", 0.f, [] { return Hide::create(); }, 2},
        GrammarCase{"Sequence[DelayTime[0.3],RemoveSelf[]]", 0.3f,
                    [] { return Sequence::create(DelayTime::create(0.3f), RemoveSelf::create()); }, 5}));

// Adds nothing to its base; it groups the tests without parameters and serves as base for
// RunawayRepeatTest.
class LoadActionTest : public td::test::ActionsTest
{
};

// The text must give null in every row; rows differ in whether and how that is reported.
struct InvalidCase
{
    std::string text;
    // A piece of the line logged; "" when nothing is logged.
    std::string logged;
};

void PrintTo(const InvalidCase& c, std::ostream* os)
{
    *os << c.text;
}

class InvalidTextTest : public td::test::ActionsTest, public ::testing::WithParamInterface<InvalidCase>
{
};

TEST_P(InvalidTextTest, BuildsNothing)
{
    td::test::LogCapture log;
    EXPECT_EQ(xmlLoader::load_action(GetParam().text), nullptr);
    // An empty expectation is strict: nothing at all may be logged. The message with front() is
    // evaluated only on failure, when there is at least one line.
    if (GetParam().logged.empty())
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    else
        EXPECT_TRUE(log.contains(GetParam().logged))
            << (log.lines().empty() ? "nothing logged" : log.lines()[0]);
}

// A text without brackets, an unknown name or a name in the wrong case is refused silently,
// whereas a known action with wrong arguments is logged. Eases refuse instant and endless inner
// actions, and repeats refuse endless ones. Empty brackets count as one empty argument, which is
// why "Repeat[]" has 1.
INSTANTIATE_TEST_SUITE_P(
    Table, InvalidTextTest,
    ::testing::Values(InvalidCase{"Hide", ""}, InvalidCase{"", ""}, InvalidCase{"Unknown[1,2]", ""},
                      InvalidCase{"hide[]", ""},
                      InvalidCase{"ScaleTo[1,2]", "[ScaleTo[1,2]] needs 3 arguments, has 2"},
                      InvalidCase{"JumpBy[1,2,3,4]", "[JumpBy[1,2,3,4]] needs 5 arguments"},
                      InvalidCase{"TintTo[1,2,3]", "needs 4 arguments"},
                      InvalidCase{"Text[1]", "needs 2 arguments"},
                      InvalidCase{"Animate[1]", "[Animate[1]] needs 2 arguments"},
                      InvalidCase{"EaseIn[MoveBy[1,1,1]]", "needs 2 arguments"},
                      InvalidCase{"Bezier[MoveBy[1,1,1],0,1]", "needs 5 arguments"},
                      InvalidCase{"EaseIn[Show[],2]", "[EaseIn[Show[],2]] builds nothing"},
                      InvalidCase{"BounceIn[Nope[]]", "[BounceIn[Nope[]]] builds nothing"},
                      InvalidCase{"SineOut[RepeatForever[MoveBy[1,1,1]]]", "builds nothing"},
                      InvalidCase{"RepeatForever[RepeatForever[Show[]]]", "builds nothing"},
                      InvalidCase{"Repeat[]", "needs 2 arguments, has 1"},
                      InvalidCase{"Repeat[Show[],-1]", "[Repeat[Show[],-1]] builds nothing"},
                      InvalidCase{"Repeat[RepeatForever[Show[]],2]", "builds nothing"}));

TEST_F(LoadActionTest, SequenceOfDelayAndHideHidesAfterOneSecond)
{
    auto node = addSprite();
    node->runAction(xmlLoader::load_action("Sequence[DelayTime[1],Hide[]]"));
    // 59 steps of 1/60 s end just before the full second, so the node must still be visible; the
    // next step completes the delay and hides it in the same frame.
    step(59, 1.f / 60.f);
    EXPECT_TRUE(node->isVisible());
    step(1, 1.f / 60.f);
    EXPECT_FALSE(node->isVisible());
}

// Splitting at every comma would cut the content of Repeat into seven pieces. Only the comma
// outside the inner brackets counts, which leaves the sequence and the 3.
TEST_F(LoadActionTest, NestedCommasDoNotSplitTheOuterArguments)
{
    IntrusivePtr<Action> action =
        xmlLoader::load_action("Repeat[Sequence[ScaleTo[0.2,1.1,1.1],ScaleTo[0.2,1,1]],3]");
    auto* repeat = dynamic_cast<Repeat*>(action.ptr());
    ASSERT_NE(repeat, nullptr);
    EXPECT_EQ(repeat->getTimes(), 3u);
    // Two scalings of 0.2 s make 0.4 s, three times over.
    EXPECT_FLOAT_EQ(repeat->getDuration(), 1.2f);
    auto* pulse = dynamic_cast<Sequence*>(repeat->getInnerAction());
    ASSERT_NE(pulse, nullptr);
    EXPECT_EQ(pulse->getActions().size(), 2u);

    auto node = addSprite();
    node->runAction(action);
    std::vector<float> scales;
    for (int i = 0; i < 6; ++i)
    {
        // Each step is as long as one ScaleTo, so the samples fall on the ends of the scalings:
        // 1.1, then 1, three times.
        step(1, 0.2f);
        // Rounding to two decimals removes the small errors of interpolation, so the exact
        // comparison of the vectors works.
        scales.push_back(std::round(node->getScaleX() * 100.f) / 100.f);
    }
    EXPECT_EQ(scales, (std::vector<float>{1.1f, 1.f, 1.1f, 1.f, 1.1f, 1.f}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The name describes the rule that the row shows and is printed for a failing row in place of the
// text.
struct ReadingCase
{
    std::string name;
    std::string text;
    float duration;
    // Where the node stands after the action.
    Vec2 end;
};

void PrintTo(const ReadingCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadingTest : public td::test::ActionsTest, public ::testing::WithParamInterface<ReadingCase>
{
};

TEST_P(ReadingTest, ReadsTheArguments)
{
    const ReadingCase& c = GetParam();
    // The macros are set for every row, also for those that use none. The value of "offset"
    // contains a comma, so one macro can fill two arguments, and "step" holds a whole action.
    xmlLoader::macros::set("time", "0.5");
    xmlLoader::macros::set("offset", "10, 20");
    xmlLoader::macros::set("step", "MoveBy[0.5, 5, 0]");
    IntrusivePtr<Action> action = xmlLoader::load_action(c.text);
    ASSERT_NE(action, nullptr);
    EXPECT_FLOAT_EQ(dynamic_cast<FiniteTimeAction&>(*action).getDuration(), c.duration);
    auto node = addSprite();
    // Eleven frames make 1.1 s, past the longest duration in the table, so the node has come to
    // rest.
    run(node, action, 11);
    EXPECT_EQ(node->getPosition(), c.end);
}

// Without its closing bracket "MoveBy[1,10,5" loses the 5, and the empty number left behind reads
// as 0, so the node ends at 10, 0. "Hide" without brackets is dropped from its sequence, but the
// move stays. Two "step" macros add up to 10 units in 1 s.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadingTest,
    ::testing::Values(
        ReadingCase{"without_closing_bracket_the_last_character_is_dropped", "MoveBy[1,10,5", 1.f,
                    Vec2(10.f, 0.f)},
        ReadingCase{"text_after_the_closing_bracket_is_ignored", "MoveBy[1,10,5]]x", 1.f, Vec2(10.f, 5.f)},
        ReadingCase{"empty_numbers_read_as_0", "MoveBy[,10,]", 0.f, Vec2(10.f, 0.f)},
        ReadingCase{"missing_brackets_of_a_part_leave_it_out", "Sequence[MoveBy[1,1,1],Hide]", 1.f,
                    Vec2(1.f, 1.f)},
        ReadingCase{"macro_gives_an_argument", "MoveBy[##time##,10,0]", 0.5f, Vec2(10.f, 0.f)},
        ReadingCase{"macro_gives_two_arguments_with_spaces", "MoveTo[1,##offset##]", 1.f, Vec2(10.f, 20.f)},
        ReadingCase{"macro_gives_a_nested_action", "Sequence[##step##,##step##]", 1.f, Vec2(10.f, 0.f)}));

TEST_F(LoadActionTest, RandomRangeIsDrawnOnEveryLoad)
{
    // The draw is random, so the same text is loaded twenty times; each duration must be at least
    // 1 and below 2.
    for (int i = 0; i < 20; ++i)
    {
        IntrusivePtr<Action> action = xmlLoader::load_action("DelayTime[1..2]");
        const float duration = dynamic_cast<FiniteTimeAction&>(*action).getDuration();
        EXPECT_GE(duration, 1.f);
        EXPECT_LT(duration, 2.f);
    }
}

// Texts are read once and kept; what a load means is still decided at that load.
TEST_F(LoadActionTest, AKeptTextTakesTheMacrosAndReportsOfEachLoad)
{
    // The same text is loaded with 0.5 and then with 2. Had the first value been kept with the
    // text, the second load would still last 0.5 s. Show takes no time, so the duration of the
    // sequence is that of the macro.
    for (const char* time : {"0.5", "2"})
    {
        xmlLoader::macros::set("time", time);
        IntrusivePtr<Action> action = xmlLoader::load_action("Sequence[MoveBy[##time##,10,0],Show[]]");
        ASSERT_NE(action, nullptr);
        EXPECT_FLOAT_EQ(dynamic_cast<FiniteTimeAction&>(*action).getDuration(), std::stof(time));
    }
    td::test::LogCapture log;
    // The Bezier part has three arguments instead of five and is left out, yet Show remains and
    // the sequence is built. Two loads must give two reports, even though the text is already
    // known at the second.
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(xmlLoader::load_action("Sequence[Show[],Bezier[MoveBy[1,1,1],0,1]]"), nullptr);
    EXPECT_EQ(log.count("needs 5 arguments"), 2u) << "a part that builds nothing is reported at each load";
}

TEST_F(LoadActionTest, PartsThatAreNoTimedActionAreLeftOut)
{
    td::test::LogCapture log;
    // Of the five parts, the unknown one, the endless one and the empty one drop out; the move and
    // the rotation remain. The longer of these two gives the duration of 2 s.
    IntrusivePtr<Action> action =
        xmlLoader::load_action("Spawn[Nope[],RepeatForever[Show[]],MoveBy[1,10,0],,RotateBy[2,10]]");
    auto* spawn = dynamic_cast<Spawn*>(action.ptr());
    ASSERT_NE(spawn, nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 2.f);
    EXPECT_EQ(spawn->getActions().size(), 2u);
    // An unknown name alone is refused without a word, but as a part of another action it is
    // reported.
    EXPECT_TRUE(log.contains("part [Nope[]] of"));
    EXPECT_TRUE(log.contains("part [RepeatForever[Show[]]] of"));
    EXPECT_EQ(log.count("left out"), 2u) << "an empty part is no mistake";
}

TEST_F(LoadActionTest, EmptySequenceDoesNothing)
{
    // Unlike "Repeat[]", a sequence with nothing in it is valid: it gives an action of length 0,
    // not null.
    IntrusivePtr<Action> action = xmlLoader::load_action("Sequence[]");
    ASSERT_NE(action, nullptr);
    EXPECT_FLOAT_EQ(dynamic_cast<FiniteTimeAction&>(*action).getDuration(), 0.f);
}

TEST_F(LoadActionTest, ElementAndFileGiveTheActionOfTheirValue)
{
    // An XML declaration and a comment stand before the element, so the loader has to find the
    // action element behind them.
    write("ini/actions/pulse.xml",
          R"(<?xml version="1.0"?><!-- a pulse --><action value="ScaleTo[0.5, 2, 2]"/>)");
    IntrusivePtr<Action> fromFile = xmlLoader::load_action_from_file("ini/actions/pulse.xml");
    ASSERT_NE(dynamic_cast<ScaleTo*>(fromFile.ptr()), nullptr);
    EXPECT_FLOAT_EQ(dynamic_cast<ScaleTo&>(*fromFile).getDuration(), 0.5f);

    // The document owns the memory of its nodes, so it has to live as long as the element taken
    // from it is in use.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<action name="show" value="Show[]"/>)"));
    EXPECT_NE(dynamic_cast<Show*>(xmlLoader::load_action(doc.document_element()).ptr()), nullptr);
    // A default-constructed node is pugixml's null node; it must give null, as an unusable text
    // does.
    EXPECT_EQ(xmlLoader::load_action(pugi::xml_node()), nullptr);
}

TEST_F(LoadActionTest, MissingFileBuildsNothing)
{
    // The log must name the path, so that the missing file can be told from a text that builds
    // nothing.
    td::test::LogCapture log;
    EXPECT_EQ(xmlLoader::load_action_from_file("ini/actions/missing.xml"), nullptr);
    EXPECT_TRUE(log.contains("ini/actions/missing.xml"));
}

}  // namespace

// The pointers refer to string literals, which live for the whole program.
struct RunawayCase
{
    const char* text;
    const char* logged;
};

class RunawayRepeatTest : public LoadActionTest, public ::testing::WithParamInterface<RunawayCase>
{
};

// Numbers in an action text cannot stall a frame: the repeat runs a bounded number of passes and the
// text is named in the log.
TEST_P(RunawayRepeatTest, IsLoggedAndStepsInBoundedTime)
{
    td::test::LogCapture log;
    IntrusivePtr<Action> action = xmlLoader::load_action(GetParam().text);
    // These texts are not refused: the action is built and limited, and the log line is the only
    // sign of it.
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(log.contains(std::string("[") + GetParam().text + "]: ")) << GetParam().text;
    EXPECT_TRUE(log.contains(GetParam().logged)) << (log.lines().empty() ? "nothing logged" : log.lines()[0]);
    auto node = addSprite();
    node->runAction(action);
    // Coming back from these steps is the check itself. Unlimited, a delay of 0.0000001 s would
    // repeat about a million times in each step of 0.1 s.
    step(3, 0.1f);
}

// A pass of Show takes no time, so all 2147483647 passes would be due in the first step. The
// endless repeat is held to one pass per frame, the counted ones to 1000.
INSTANTIATE_TEST_SUITE_P(Table, RunawayRepeatTest,
                         ::testing::Values(RunawayCase{"RepeatForever[DelayTime[0.0000001]]",
                                                       "too short; it repeats once per frame"},
                                           RunawayCase{"Repeat[Show[],2147483647]",
                                                       "at most 1000 run in one frame"},
                                           RunawayCase{"Repeat[DelayTime[0.0000001],2147483647]",
                                                       "at most 1000 run in one frame"}));
