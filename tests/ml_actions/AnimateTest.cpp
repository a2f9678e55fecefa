/*
 * Loads Animate actions from bracketed text, plays them on sprites and checks the frames shown,
 * the timing and the log lines. The fixture first registers the sheet "hero"; after that a frame
 * is found under "hero::" plus its file name. Expected and actual frames both come from the image
 * manager, so they are compared as pointers, not by content. Most tests go through the action
 * loader, and the last two call createAnimation directly with indexes or names.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/sprite/Animate.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/SpriteFrame.h"
#include "ml/Animation.h"
#include "ml/ImageManager.h"
#include "ml/loadxml/xmlLoaderActions.h"
#include "tests/ml_actions/ActionsTest.h"

namespace
{

// Both ends are included, and width is the number of digits: numbered("run", 1, 12, 2) gives
// run01.png to run12.png. When last is below first the list is empty, so expectations that count
// down are written out by hand.
std::vector<std::string> numbered(const std::string& stem, int first, int last, size_t width)
{
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i)
        names.push_back(stem + paddedIndex(i, width) + ".png");
    return names;
}

// The sheet "hero": run01.png … run12.png and walk001.png … walk003.png.
class AnimateTest : public td::test::ActionsTest
{
protected:
    void SetUp() override
    {
        // The base set-up must come first: it provides the image manager and the resource folder
        // that loadSheet uses.
        ActionsTest::SetUp();
        std::vector<std::string> frames = numbered("run", 1, 12, 2);
        // The walk frames have three digits and the run frames two, so a wrong padding width finds
        // no frame.
        for (const std::string& walk : numbered("walk", 1, 3, 3))
            frames.push_back(walk);
        loadSheet("hero", frames);
    }
    // Gives null both when the text builds nothing and when it builds another kind of action, so
    // callers check for null before relying on the result. The returned pointer takes its own
    // reference before the local one is released.
    static IntrusivePtr<engine::Animate> animate(const std::string& text)
    {
        IntrusivePtr<engine::Action> action = xmlLoader::load_action(text);
        return IntrusivePtr<engine::Animate>(dynamic_cast<engine::Animate*>(action.ptr()));
    }
    // The frames of the sheet "hero" by name.
    static std::vector<engine::SpriteFrame*> frames(const std::vector<std::string>& names)
    {
        std::vector<engine::SpriteFrame*> result;
        // The pointers are borrowed from the image manager; the vector does not keep the frames
        // alive.
        for (const std::string& name : names)
            result.push_back(ImageManager::shared().spriteFrame("hero::" + name));
        return result;
    }
    static std::vector<engine::SpriteFrame*> framesOf(const engine::Animation& animation)
    {
        std::vector<engine::SpriteFrame*> result;
        for (const auto& frame : animation.getFrames())
            result.push_back(frame->getSpriteFrame());
        return result;
    }
};

// The specification is the second argument of Animate, and the frames are the names expected in
// playing order, without the sheet prefix.
struct SpecificationCase
{
    std::string name;
    std::string specification;
    std::vector<std::string> frames;
};

// GoogleTest finds this by argument-dependent lookup and prints the short name for a failing row
// instead of the raw bytes of the struct.
void PrintTo(const SpecificationCase& c, std::ostream* os)
{
    *os << c.name;
}

class SpecificationTest : public AnimateTest, public ::testing::WithParamInterface<SpecificationCase>
{
};

TEST_P(SpecificationTest, ShowsTheFramesInOrderSharingTheDuration)
{
    const SpecificationCase& c = GetParam();
    IntrusivePtr<engine::Animate> action = animate("Animate[1.2," + c.specification + "]");
    ASSERT_NE(action, nullptr);
    EXPECT_FLOAT_EQ(action->getDuration(), 1.2f);
    EXPECT_EQ(framesOf(*action->getAnimation()), frames(c.frames));
    // The duration is shared among the frames found, not the indexes named. The range 11:14 names
    // four indexes but only two are registered, so each is shown for 0.6 s and the total stays 1.2
    // s.
    EXPECT_FLOAT_EQ(action->getAnimation()->getDelayPerUnit(), 1.2f / static_cast<float>(c.frames.size()));
}

// Indexes are padded to the longest one written in the specification: 1:12 starts at run01,
// 001:003 at walk001, and in "2,9:12" the 12 makes the 2 into 02. A range whose first number is
// larger runs backwards.
INSTANTIATE_TEST_SUITE_P(
    Table, SpecificationTest,
    ::testing::Values(
        SpecificationCase{"range", "[folder:hero::,indexes:run.png,1:12]", numbered("run", 1, 12, 2)},
        SpecificationCase{"padded_as_written", "[folder:hero::,indexes:walk.png,001:003]",
                          numbered("walk", 1, 3, 3)},
        SpecificationCase{"counting_down",
                          "[folder:hero::,indexes:run.png,12:10]",
                          {"run12.png", "run11.png", "run10.png"}},
        SpecificationCase{"single_items_padded_to_the_longest",
                          "[folder:hero::,indexes:run.png,01,3,5]",
                          {"run01.png", "run03.png", "run05.png"}},
        SpecificationCase{"each_end_of_a_range_counts",
                          "[folder:hero::,indexes:run.png,2,9:12]",
                          {"run02.png", "run09.png", "run10.png", "run11.png", "run12.png"}},
        SpecificationCase{"unregistered_names_skipped",
                          "[folder:hero::,indexes:run.png,11:14]",
                          {"run11.png", "run12.png"}},
        SpecificationCase{"several_ranges",
                          "[folder:hero::,indexes:run.png,1:2,12:11]",
                          {"run01.png", "run02.png", "run12.png", "run11.png"}},
        SpecificationCase{
            "indexes_without_folder", "[indexes:hero::run.png,02:03]", {"run02.png", "run03.png"}},
        SpecificationCase{"frames", "[folder:hero::,frames:run05.png,run01.png]", {"run05.png", "run01.png"}},
        SpecificationCase{"frames_without_folder", "[frames:hero::run02.png]", {"run02.png"}},
        SpecificationCase{"frames_missing_skipped",
                          "[folder:hero::,frames:run01.png,gone.png,run02.png]",
                          {"run01.png", "run02.png"}},
        SpecificationCase{"one_frame_without_brackets", "frames:hero::run03.png", {"run03.png"}}));

TEST_F(AnimateTest, PlaysFrameAfterFrameOnTheSprite)
{
    auto sprite = addSprite();
    // Unlike in the table, the text has spaces after its commas; they must make no difference.
    sprite->runAction(xmlLoader::load_action("Animate[1.2, [folder:hero::, indexes:run.png, 1:12]]"));
    const std::vector<engine::SpriteFrame*> expected = frames(numbered("run", 1, 12, 2));
    for (size_t i = 0; i < expected.size(); ++i)
    {
        step(1, 0.1f);
        if (i + 1 < expected.size())
        {
            // Twelve frames in 1.2 s last 0.1 s each, so every step ends right on the border
            // between two frames. Float rounding decides which of them is showing, and both are
            // accepted.
            EXPECT_TRUE(sprite->isFrameDisplayed(expected[i]) || sprite->isFrameDisplayed(expected[i + 1]))
                << "frame " << i;
        }
    }
    EXPECT_TRUE(sprite->isFrameDisplayed(expected.back()));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

// Only the duration differs between the two texts, so a duration kept together with the
// specification would turn up in the second action.
TEST_F(AnimateTest, SameSpecificationWithAnotherDurationPlaysItsOwnDuration)
{
    const std::string specification = "[folder:hero::,indexes:run.png,1:12]";
    IntrusivePtr<engine::Animate> slow = animate("Animate[1.2," + specification + "]");
    IntrusivePtr<engine::Animate> fast = animate("Animate[0.6," + specification + "]");
    ASSERT_NE(fast, nullptr);
    EXPECT_FLOAT_EQ(slow->getDuration(), 1.2f);
    EXPECT_FLOAT_EQ(fast->getDuration(), 0.6f);
    // 0.6 s over 12 frames.
    EXPECT_FLOAT_EQ(fast->getAnimation()->getDelayPerUnit(), 0.05f);
    EXPECT_NE(fast->getAnimation(), slow->getAnimation()) << "each action plays a copy";

    auto sprite = addSprite();
    // Six steps of the default 0.1 s are just enough for the fast action to end on its last frame;
    // the slow one would be only halfway.
    run(sprite, fast, 6);
    EXPECT_TRUE(sprite->isFrameDisplayed(ImageManager::shared().spriteFrame("hero::run12.png")));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, CachedAnimationOutlivesItsSheet)
{
    const std::string text = "Animate[1,[folder:hero::,indexes:run.png,1:12]]";
    // The action is dropped at once, so the test itself keeps nothing alive for the second load.
    animate(text);
    // From here the names of the sheet can no longer be looked up, so the twelve frames below must
    // come from what the first load kept.
    ImageManager::shared().unload_plist("hero");
    IntrusivePtr<engine::Animate> again = animate(text);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getAnimation()->getFrames().size(), 12u);
}

TEST_F(AnimateTest, AnimationWithoutFramesShowsNothingAndIsNotKept)
{
    const std::string text = "Animate[1,[folder:late::,indexes:run.png,01:03]]";
    td::test::LogCapture log;
    IntrusivePtr<engine::Animate> early = animate(text);
    // A well-formed specification without available frames still gives an action, unlike a
    // malformed one, which gives null.
    ASSERT_NE(early, nullptr);
    EXPECT_TRUE(early->getAnimation()->getFrames().empty());
    EXPECT_TRUE(log.contains("no frame of [[folder:late::,indexes:run.png,01:03]] is available"));
    auto sprite = addSprite();
    // An owning pointer, so that the frame can still be compared after the run.
    IntrusivePtr<engine::SpriteFrame> shown(sprite->getSpriteFrame());
    run(sprite, early, 11);
    EXPECT_TRUE(sprite->isFrameDisplayed(shown));

    // Had the empty animation been kept, the same text would still give no frames after this sheet
    // is loaded.
    loadSheet("late", numbered("run", 1, 3, 2));
    IntrusivePtr<engine::Animate> late = animate(text);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->getAnimation()->getFrames().size(), 3u);
}

TEST_F(AnimateTest, IndexRangeToTwoBillionStopsAtTheLimit)
{
    // 2000000000 has ten digits, so index 1 is looked up as run0000000001.png and the sheet needs
    // names of that width. Its three frames lie within the first 4096 indexes and survive the cut.
    loadSheet("long", numbered("run", 1, 3, 10));
    const std::string text = "Animate[1,[folder:long::,indexes:run.png,1:2000000000]]";
    td::test::LogCapture log;
    IntrusivePtr<engine::Animate> action = animate(text);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getAnimation()->getFrames().size(), 3u);
    EXPECT_TRUE(log.contains("names more than 4096 frame indexes; the rest are left out"));
}

// The logged text is the part that follows the bracketed specification in the log line.
struct MalformedCase
{
    std::string specification;
    std::string logged;
};

void PrintTo(const MalformedCase& c, std::ostream* os)
{
    *os << c.specification;
}

class MalformedSpecificationTest : public AnimateTest, public ::testing::WithParamInterface<MalformedCase>
{
};

TEST_P(MalformedSpecificationTest, IsLoggedAndBuildsNothing)
{
    td::test::LogCapture log;
    EXPECT_EQ(xmlLoader::load_action("Animate[1," + GetParam().specification + "]"), nullptr);
    // The log puts its own brackets around the specification, so "[folder:hero::]" appears as
    // "[[folder:hero::]]" and an empty one as "[]".
    EXPECT_TRUE(log.contains("[" + GetParam().specification + "] " + GetParam().logged))
        << (log.lines().empty() ? "nothing logged" : log.lines()[0]);
}

// In the last row the comma is followed by nothing, and an empty item does not count as an index.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedSpecificationTest,
    ::testing::Values(MalformedCase{"[folder:hero::,run.png,1:3]", "has neither frames: nor indexes:"},
                      MalformedCase{"[folder:hero::]", "has neither frames: nor indexes:"},
                      MalformedCase{"", "has neither frames: nor indexes:"},
                      MalformedCase{"[folder:hero::,indexes:run.png]",
                                    "needs a pattern and at least one index"},
                      MalformedCase{"[indexes:run.png,]", "needs a pattern and at least one index"}));

// The wider end sets the digits: 1 to 12 and 10 to 8 both use two, giving run01 and run09. From 2
// to 2 one digit is enough, so the stem "walk00" completes to walk002.
TEST_F(AnimateTest, CreateAnimationFromFirstToLastPadsToTheWiderEnd)
{
    engine::Animation* up = createAnimation("hero::run", 1, 12, ".png", 1.2f);
    EXPECT_EQ(framesOf(*up), frames(numbered("run", 1, 12, 2)));
    EXPECT_FLOAT_EQ(up->getDelayPerUnit(), 0.1f);
    EXPECT_EQ(up->getLoops(), 1u);

    engine::Animation* down = createAnimation("hero::run", 10, 8, ".png", 1.f);
    EXPECT_EQ(framesOf(*down), frames({"run10.png", "run09.png", "run08.png"}));

    engine::Animation* one = createAnimation("hero::walk00", 2, 2, ".png", 1.f);
    EXPECT_EQ(framesOf(*one), frames({"walk002.png"}));
}

TEST_F(AnimateTest, CreateAnimationOfIndexesAndOfNames)
{
    // Indexes given as strings are used as written, without padding.
    engine::Animation* walk = createAnimation("hero::walk", {"001", "003"}, ".png", 1.f);
    EXPECT_EQ(framesOf(*walk), frames({"walk001.png", "walk003.png"}));
    EXPECT_FLOAT_EQ(walk->getDelayPerUnit(), 0.5f);

    // This image belongs to no sheet. Its size of 4 x 2 differs from the 2 x 2 sheet frames, which
    // shows that the whole file became the frame.
    writePng("images/plain.png", 4, 2);
    td::test::LogCapture log;
    engine::Animation* mixed =
        createAnimation({"hero::run01.png", "images/plain.png", "images/none.png"}, 3.f);
    ASSERT_EQ(mixed->getFrames().size(), 2u);
    EXPECT_EQ(mixed->getFrames()[0]->getSpriteFrame(), frames({"run01.png"})[0]);
    EXPECT_EQ(mixed->getFrames()[1]->getSpriteFrame()->getRect().size, engine::Size(4.f, 2.f))
        << "the whole image";
    // The missing file takes no share of the time: 3 s over the two frames found.
    EXPECT_FLOAT_EQ(mixed->getDelayPerUnit(), 1.5f);
    EXPECT_TRUE(log.contains("images/none.png"));

    engine::Animation* none = createAnimation(std::vector<std::string>{"images/none.png"}, 1.f);
    EXPECT_TRUE(none->getFrames().empty());
    // Without frames the duration is 0, not the second asked for.
    EXPECT_FLOAT_EQ(none->getDuration(), 0.f);
}

}  // namespace
