// The tutorials: the manager's rules on a catalogue of the test's own (counts, prerequisites, switched
// off, forced, follow-ups, pre-delays, overlays left in a replaced scene, taps), and the laboratory's and
// the hero room's tutorials of the game, opened, pointing at their buttons and closed by the taps they
// ask for.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "ml/NodeHelpers.h"
#include "ml/SmartScene.h"
#include "scenes/lab/Laboratory.h"
#include "scenes/lab/TowerUpgrade.h"
#include "scenes/selecthero/HeroCard.h"
#include "game/unit/HeroExp.h"
#include "scenes/selecthero/HeroRoom2.h"
#include "scenes/tutorial/Tutorial.h"
#include "scenes/tutorial/TutorialManager.h"
#include "support/UserData.h"
#include "tests/meta_screens/MetaLaunch.h"
#include "tests/support/ScratchResources.h"

namespace td::test
{
namespace
{

// The list describes the tutorials; the events say which one an event name opens (run) or closes
// (close). Nothing runs "never_shown", so "later", which waits for it, can't open. "quick", "taps"
// and "forced" have no closing event: the tests close them in other ways or leave them open.
const char* const kCatalogue = R"(<tutorials>
  <list>
    <once filename="ini/tutorial/t_block.xml"/>
    <later filename="ini/tutorial/t_block.xml" after="never_shown"/>
    <never_shown filename="ini/tutorial/t_block.xml"/>
    <forced filename="ini/tutorial/t_block.xml" forced="yes"/>
    <first filename="ini/tutorial/t_next.xml"/>
    <second filename="ini/tutorial/t_block.xml"/>
    <slow filename="ini/tutorial/t_block.xml" predelay="0.5"/>
    <quick filename="ini/tutorial/t_block.xml"/>
    <taps filename="ini/tutorial/t_taps.xml"/>
    <off filename="ini/tutorial/t_block.xml" dispatch="##switch_of_off##"/>
  </list>
  <events>
    <run>
      <go_once value="once"/><go_later value="later"/><go_forced value="forced"/><go_first value="first"/>
      <go_slow value="slow"/><go_quick value="quick"/><go_taps value="taps"/><go_off value="off"/>
    </run>
    <close>
      <end_once value="once"/><end_first value="first"/><end_second value="second"/><end_slow value="slow"/>
    </close>
  </events>
</tutorials>)";

// Runs the real manager on the catalogue above, with small overlay files that differ only in the
// rule they test. The counters live in the user data, so a test can follow each tutorial through
// its steps.
class TutorialRulesTest : public MetaLaunch
{
protected:
    void SetUp() override
    {
        MetaLaunch::SetUp();
        ASSERT_TRUE(launchMeta(true));
        scratch = std::make_unique<ScratchResources>("tutorials");
        scratch->write("ini/tutorial/tutorials.xml", kCatalogue);
        scratch->write("ini/tutorial/t_block.xml", R"(<tutorial asblockinglayer="yes"/>)");
        scratch->write("ini/tutorial/t_next.xml", R"(<tutorial asblockinglayer="yes" nexttutorial="second"/>)");
        scratch->write("ini/tutorial/t_taps.xml", R"(<tutorial asblockinglayer="yes" counttapforclose="2"/>)");
        // Puts the scratch folder in front of the other search paths, so that its catalogue is
        // found in place of the game's.
        engine::FileUtils::getInstance()->addSearchPath(scratch->path(), true);
        // Must come last: a manager made during the launch would still hold the catalogue it had
        // read then. The next shared() makes a new one from the files just written.
        Singlton<TutorialManager>::reset();
    }
    void TearDown() override
    {
        // The meta scene is taken down while the scratch files still exist; they go only
        // afterwards.
        MetaLaunch::TearDown();
        scratch.reset();
    }

    static TutorialManager& tutorials() { return TutorialManager::shared(); }
    // A tutorial that was never started has no record and counts as 0.
    static int counter(const std::string& name) { return UserData::shared().get(TutorialManager::counterKey(name), 0); }
    // An empty name stands for no open tutorial, which lets the tests compare without a null
    // check.
    static std::string open() { return tutorials().current() ? tutorials().current()->getName() : ""; }

    std::unique_ptr<ScratchResources> scratch;
};

TEST_F(TutorialRulesTest, AShowingCountsTwoStepsAndTheCountEndsIt)
{
    EXPECT_TRUE(tutorials().dispatch("go_once"));
    EXPECT_EQ(open(), "once");
    // One step for opening; the close below adds the second. At 2 the tutorial is used up, so the
    // last dispatch returns false and leaves the count as it is.
    EXPECT_EQ(counter("once"), 1);
    EXPECT_EQ(topWindow(), tutorials().current());
    // An open tutorial lets no other open, and events that do not close it do nothing.
    EXPECT_FALSE(tutorials().dispatch("go_forced"));
    EXPECT_TRUE(tutorials().dispatch("end_once"));
    EXPECT_EQ(open(), "");
    EXPECT_EQ(counter("once"), 2);
    // The manager forgets the tutorial at once, but the window stack is checked a step after the
    // close.
    step();
    EXPECT_EQ(topWindow(), &title());
    EXPECT_FALSE(tutorials().dispatch("go_once"));
    EXPECT_EQ(counter("once"), 2);
}

TEST_F(TutorialRulesTest, PrerequisitesSwitchesAndUnknownNames)
{
    EXPECT_FALSE(tutorials().dispatch("go_later"));
    EXPECT_FALSE(tutorials().dispatch("go_off"));
    // A tutorial that is switched off is left out of the catalogue altogether, so its event finds
    // nothing to open.
    EXPECT_EQ(tutorials().catalogue().count("off"), 0u);
    EXPECT_FALSE(tutorials().dispatch("no_such_event"));
    EXPECT_FALSE(tutorials().open("no_such_tutorial", true));
    // The player's switch stops an ordinary tutorial, while a forced one opens in spite of it.
    UserData::shared().write("usetutorial", false);
    EXPECT_FALSE(tutorials().dispatch("go_once"));
    EXPECT_TRUE(tutorials().dispatch("go_forced"));
    EXPECT_EQ(open(), "forced");
    // Closed by hand, because no event of the catalogue closes this one and an open tutorial would
    // explain the refusal below.
    tutorials().close(tutorials().current());
    tutorials().setEnabled(false);
    // The player's switch is on again and "once" has not been shown yet, so only the manager's own
    // switch can be the reason for the refusal.
    UserData::shared().write("usetutorial", true);
    EXPECT_FALSE(tutorials().dispatch("go_once"));
}

TEST_F(TutorialRulesTest, ClosingOneThatNamesAFollowUpOpensItAtOnce)
{
    tutorials().dispatch("go_first");
    EXPECT_EQ(open(), "first");
    // One dispatch both closes the first and opens the second, with no step between. The first has
    // its two counts by then and the second its opening one.
    EXPECT_TRUE(tutorials().dispatch("end_first"));
    EXPECT_EQ(open(), "second");
    EXPECT_EQ(counter("first"), 2);
    EXPECT_EQ(counter("second"), 1);
    EXPECT_TRUE(tutorials().dispatch("end_second"));
    EXPECT_EQ(open(), "");
}

TEST_F(TutorialRulesTest, AnOverlayLeftInAReplacedSceneIsClosedAndCountedByTheNextEvent)
{
    tutorials().dispatch("go_once");
    ASSERT_EQ(open(), "once");
    engine::Director::getInstance()->replaceScene(SmartScene::create().ptr());
    // The director swaps scenes at its next frame, so the overlay's scene is still the running one
    // until this step.
    step();
    // No event of the catalogue has this name. It is still reported as handled, because dispatch
    // first clears away the overlay whose scene is gone and adds its closing count.
    EXPECT_TRUE(tutorials().dispatch("anything"));
    EXPECT_EQ(open(), "");
    EXPECT_EQ(counter("once"), 2);
}

TEST_F(TutorialRulesTest, APreDelayCountsAStepWhenItStartsAndAnotherWhenTheOverlayShows)
{
    // True although nothing is open yet: the tutorial is accepted and waits as pending, with its
    // first count already made.
    EXPECT_TRUE(tutorials().dispatch("go_slow"));
    EXPECT_EQ(open(), "");
    EXPECT_EQ(tutorials().pending(), "slow");
    EXPECT_EQ(counter("slow"), 1);
    // Enough steps to outlast the pre-delay of 0.5.
    step(36);
    EXPECT_EQ(open(), "slow");
    EXPECT_EQ(tutorials().pending(), "");
    // The overlay is only now showing and the count is already 2. A pre-delay thus adds one step
    // to the usual two.
    EXPECT_EQ(counter("slow"), 2);
}

TEST_F(TutorialRulesTest, ASecondEventDuringThePreDelayOpensNothingOverTheWaitingOne)
{
    tutorials().dispatch("go_slow");
    // A waiting tutorial blocks others just as an open one does. The refused one is not counted,
    // so it can still open at the end of the test.
    EXPECT_FALSE(tutorials().dispatch("go_quick"));
    EXPECT_EQ(open(), "");
    EXPECT_EQ(counter("quick"), 0);
    step(36);
    EXPECT_EQ(open(), "slow");
    // The title and the one overlay. A third level would mean that a second overlay had been
    // pushed.
    EXPECT_EQ(scene().getLevelsCount(), 2u);
    // Its close leaves nothing behind: no blocking layer is stranded.
    EXPECT_TRUE(tutorials().dispatch("end_slow"));
    step();
    EXPECT_EQ(scene().getLevelsCount(), 1u);
    // The title was stopped while the blocking overlay stood over it, so running again shows that
    // the overlay really left.
    EXPECT_TRUE(title().isRunning());
    EXPECT_TRUE(tutorials().dispatch("go_quick"));
    EXPECT_EQ(open(), "quick");
}

TEST_F(TutorialRulesTest, ATutorialThatAsksForTwoTapsClosesOnTheSecond)
{
    tutorials().dispatch("go_taps");
    ASSERT_EQ(open(), "taps");
    EXPECT_EQ(tutorials().current()->getTapsToClose(), 2);
    // Any place serves, since the taps are only counted: the first leaves the tutorial open and
    // the second closes it.
    tapAt(engine::Vec2(300, 300));
    step();
    EXPECT_EQ(open(), "taps");
    tapAt(engine::Vec2(300, 300));
    step();
    EXPECT_EQ(open(), "");
    EXPECT_EQ(counter("taps"), 2);
}

// Works on the game's own tutorials: nothing replaces the catalogue here, so these tests depend on
// its names, order and pre-delays.
class GameTutorialsTest : public MetaLaunch
{
protected:
    void SetUp() override
    {
        MetaLaunch::SetUp();
        ASSERT_TRUE(launchMeta(true));
    }
    static Tutorial* current() { return TutorialManager::shared().current(); }
    static std::string open() { return current() ? current()->getName() : ""; }
    // The overlay's origin and the node it points at stand at the same place of the screen.
    static void expectPointsAt(Tutorial* tutorial, engine::Node* node)
    {
        // A fatal failure returns from this helper only; the test that called it goes on.
        ASSERT_NE(tutorial, nullptr);
        ASSERT_NE(node, nullptr);
        // The two nodes have different parents, so their positions can be compared only after each
        // parent has converted its child's to world space.
        const engine::Vec2 origin = tutorial->getParent()->convertToWorldSpace(tutorial->getPosition());
        const engine::Vec2 target = node->getParent()->convertToWorldSpace(node->getPosition());
        EXPECT_NEAR(origin.x, target.x, 0.5f);
        EXPECT_NEAR(origin.y, target.y, 0.5f);
    }
    static int counter(const std::string& name) { return UserData::shared().get(TutorialManager::counterKey(name), 0); }
};

TEST_F(GameTutorialsTest, TheLaboratoryTeachesTheUpgradeStepByStep)
{
    // Enough to pay for the upgrade that is bought at the end of the lesson.
    setGold(1000);
    auto* lab = openScreenAs<Laboratory>("laboratory");
    ASSERT_NE(lab, nullptr);
    // After its pre-delay the introduction covers the laboratory.
    step(30);
    ASSERT_EQ(open(), "lab_intro");
    // The introduction is a blocking overlay, so the laboratory stands still beneath it.
    EXPECT_FALSE(lab->isRunning());
    tapNode(current(), "menu/yes");
    step(kSettle);

    ASSERT_EQ(open(), "lab_upgrade");
    EXPECT_TRUE(lab->isRunning());
    // This tutorial hangs inside the laboratory instead of covering it. That keeps the laboratory
    // running and lets its own button receive the tap the tutorial asks for.
    EXPECT_EQ(current()->getParent(), lab);
    const std::string card = "window/container/machinegun/conteiner/";
    expectPointsAt(current(), getNodeByPath(lab, card + "main/menu/buy"));
    // The tap it asks for: the laboratory hears it, and the tutorial goes.
    tapNode(lab, card + "main/menu/buy");
    step(kSettle);
    EXPECT_TRUE(lab->isConfirmShown("machinegun"));
    ASSERT_EQ(open(), "lab_confirm");
    expectPointsAt(current(), getNodeByPath(lab, card + "menu_confirm/confirm"));
    tapNode(lab, card + "menu_confirm/confirm");
    step(kSettle);
    EXPECT_EQ(open(), "");
    EXPECT_EQ(TowerUpgrade::level("machinegun"), 2);
    // The introduction has a pre-delay and so counts three times: when the wait starts, when it
    // shows and when it closes. The two others count only the last two.
    EXPECT_EQ(counter("lab_intro"), 3);
    EXPECT_EQ(counter("lab_upgrade"), 2);
    EXPECT_EQ(counter("lab_confirm"), 2);
    EXPECT_EQ(savedValue("tutoriallab_confirm"), "2");

    // The next visit goes without them.
    pressBack();
    step(kSettle);
    ASSERT_NE(openScreenAs<Laboratory>("laboratory"), nullptr);
    // Twice the steps that brought up the introduction on the first visit, so a tutorial still
    // waiting for its delay would have appeared.
    step(60);
    EXPECT_EQ(open(), "");
}

TEST_F(GameTutorialsTest, NoHintsSwitchesTheTutorialsOffForGood)
{
    ASSERT_NE(openScreenAs<Laboratory>("laboratory"), nullptr);
    step(30);
    ASSERT_EQ(open(), "lab_intro");
    // Answering no closes the introduction and also clears the player's switch, which is saved, so
    // the choice outlives this run.
    tapNode(current(), "menu/no");
    step(kSettle);
    EXPECT_EQ(open(), "");
    EXPECT_FALSE(UserData::shared().get("usetutorial", true));
    EXPECT_EQ(savedValue("usetutorial"), "no");
}

TEST_F(GameTutorialsTest, ShortOfGoldTheLaboratoryGivesWayToTheTutorialThatSaysWhereGoldComesFrom)
{
    // Marks the lessons as finished, so that none of them opens first and blocks the one about
    // gold.
    for (const char* done : {"lab_intro", "lab_upgrade", "lab_confirm"})
        UserData::shared().write(TutorialManager::counterKey(done), 3);
    setGold(0);
    auto* lab = openScreenAs<Laboratory>("laboratory");
    ASSERT_NE(lab, nullptr);
    const std::string card = "window/container/machinegun/conteiner/";
    tapNode(lab, card + "main/menu/buy");
    step(kSettle);
    // Confirms a purchase that the gold of 0 can't pay. The laboratory then closes itself while
    // the tutorial stands over it.
    tapNode(lab, card + "menu_confirm/confirm");
    step(kSettle);
    ASSERT_EQ(open(), "lab_nogold");
    EXPECT_TRUE(lab->isClosing());
    tapAt(engine::Vec2(200, 200));
    step(kSettle);
    EXPECT_EQ(open(), "");
    // The laboratory has left the scene, and the level is still 1: the failed purchase changed
    // nothing.
    EXPECT_EQ(lab->getParent(), nullptr);
    EXPECT_EQ(TowerUpgrade::level("machinegun"), 1);
}

TEST_F(GameTutorialsTest, TheHeroRoomPointsAtTheCardAndThenAtTheSkills)
{
    HeroExp::shared();
    auto* room = openScreenAs<HeroRoom2>("heroes");
    ASSERT_NE(room, nullptr);
    step(30);
    ASSERT_EQ(open(), "heroroom_intro");
    tapAt(engine::Vec2(200, 200));
    step(kSettle);
    ASSERT_EQ(open(), "hero_train");
    expectPointsAt(current(), getNodeByPath(room, "window/heroes/hero1/menu/train"));
    tapNode(room, "window/heroes/hero1/menu/train");
    step(kSettle);
    auto* card = dynamic_cast<HeroCard*>(topWindow());
    ASSERT_NE(card, nullptr);
    // Opening the card does not end this tutorial. It stays until a skill is tapped, and that tap
    // also brings up the next one.
    EXPECT_EQ(open(), "hero_train");
    tapNode(card, "info/skills/menu/skill0");
    step(kSettle);
    ASSERT_EQ(open(), "hero_skilltrain");
    // The new overlay belongs to the card, so it points inside the window that is now on top.
    EXPECT_EQ(current()->getParent(), card);
    // The same button again: the first tap brought up this tutorial, the second is the one it
    // waits for.
    tapNode(card, "info/skills/menu/skill0");
    step(kSettle);
    EXPECT_EQ(open(), "");
}

}  // namespace
}  // namespace td::test
