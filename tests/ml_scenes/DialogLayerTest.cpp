/*
 * Exercises a yes/no dialog layer on a running scene: how it is pushed, how each answer reaches
 * the callback, and when the dialog leaves the scene. Dialogs are loaded from two small XML files,
 * one bare and one with a "disappearance" list. The tests fetch button callbacks by description
 * and call them directly, without simulated clicks. What matters is the timing: "yes" removes at
 * once, while "no" plays the list or waits for the next step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/event/EventKeyboard.h"
#include "engine/node/Scene.h"
#include "ml/DialogLayer.h"
#include "ml/LayerExt.h"
#include "ml/SmartScene.h"
#include "tests/ml_scenes/ScenesTest.h"

namespace td::test
{
namespace
{

const char* const kPlainDialog = "<dialog/>";
// "disappearance" only hides the dialog, so a test can see that it ran and that nothing else removed it.
const char* const kHidingDialog = R"(<dialog>
  <events>
    <list name="disappearance">
      <setproperty property="visible" value="no"/>
    </list>
  </events>
</dialog>)";

class DialogLayerTest : public ScenesTest
{
protected:
    void SetUp() override
    {
        ScenesTest::SetUp();
        write("dialogs/plain.xml", kPlainDialog);
        write("dialogs/hiding.xml", kHidingDialog);
        main = LayerExt::create();
        scene = SmartScene::create(main);
        run(scene);
    }

    // The callback writes to the fixture's `answers`, so it must not be called after the fixture
    // is gone.
    DialogLayer::AnswerCallback recorder()
    {
        return [this](bool answer) { answers.push_back(answer); };
    }
    static void answer(DialogLayer& dialog, const std::string& description)
    {
        NodeExt::Callback callback = dialog.get_callback_by_description(description);
        // A failed ASSERT leaves only this helper; it keeps the empty callback from being called,
        // but the test itself goes on.
        ASSERT_TRUE(callback);
        callback(&dialog);
    }

    IntrusivePtr<LayerExt> main;
    IntrusivePtr<SmartScene> scene;
    std::vector<bool> answers;
};

TEST_F(DialogLayerTest, CreateAndRunPushesExclusivelyOntoTheRunningScene)
{
    IntrusivePtr<DialogLayer> dialog = DialogLayer::createAndRun("dialogs/plain.xml", recorder());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getParent(), scene.ptr());
    // The main layer is level one and the dialog level two.
    EXPECT_EQ(scene->getLevelsCount(), 2u);
    EXPECT_FALSE(main->isRunning());
}

TEST_F(DialogLayerTest, NoPlaysTheDisappearanceListAndAnswersAtOnce)
{
    IntrusivePtr<DialogLayer> dialog = DialogLayer::createAndRun("dialogs/hiding.xml", recorder());
    answer(*dialog, "no");
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(dialog->isVisible());
    // Still in the scene: with a list present, removing the dialog is up to the list, and this one
    // only hides it.
    EXPECT_EQ(dialog->getParent(), scene.ptr());
}

TEST_F(DialogLayerTest, YesRemovesTheDialogAtOnceAndAnswers)
{
    IntrusivePtr<DialogLayer> dialog = DialogLayer::createAndRun("dialogs/hiding.xml", recorder());
    answer(*dialog, "yes");
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(dialog->getParent(), nullptr);
    // Still visible, so "yes" did not play the disappearance list.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(scene->getLevelsCount(), 1u);
    EXPECT_TRUE(main->isRunning());
}

TEST_F(DialogLayerTest, WithoutAListNoRemovesTheDialogOnTheNextStep)
{
    IntrusivePtr<DialogLayer> dialog = DialogLayer::createAndRun("dialogs/plain.xml", recorder());
    answer(*dialog, "no");
    EXPECT_EQ(answers, std::vector<bool>{false});
    // The removal is put off, so the dialog is still attached here and goes during step().
    EXPECT_EQ(dialog->getParent(), scene.ptr());
    step();
    EXPECT_EQ(dialog->getParent(), nullptr);
}

// Only the scene holds the dialog: "yes" removes it before the callback runs, and the callback closes
// every window besides, then still looks at the dialog.
TEST_F(DialogLayerTest, ADialogRemovedFromTheSceneLivesUntilItsCallbackReturns)
{
    DialogLayer* seen = nullptr;
    // Starts as true, so a false at the end also proves that the callback ran.
    bool runningInCallback = true;
    IntrusivePtr<DialogLayer> dialog = DialogLayer::create("dialogs/plain.xml",
                                                           [&](bool)
                                                           {
                                                               scene->resetMainLayer(nullptr);
                                                               // Reads through a raw pointer after the scene has
                                                               // let go of the dialog. This is valid only if the
                                                               // "yes" callback itself keeps the dialog alive while
                                                               // it runs.
                                                               runningInCallback = seen->isRunning();
                                                           });
    seen = dialog.ptr();
    scene->pushLayer(dialog, true);
    NodeExt::Callback yes = dialog->get_callback_by_description("yes");
    dialog.reset();
    // The sender is null, so the callback has to know its dialog without it.
    yes(nullptr);
    EXPECT_FALSE(runningInCallback);
    EXPECT_EQ(scene->getLevelsCount(), 0u);
}

TEST_F(DialogLayerTest, TheBackKeyClosesWithoutAnAnswer)
{
    IntrusivePtr<DialogLayer> dialog = DialogLayer::createAndRun("dialogs/plain.xml", recorder());
    input().keyTyped(engine::EventKeyboard::KeyCode::KEY_BACK);
    step();
    EXPECT_EQ(dialog->getParent(), nullptr);
    // Closing with the back key is neither yes nor no, so the callback must not run.
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(main->isRunning());
}

TEST_F(DialogLayerTest, OtherDescriptionsGoToTheLayer)
{
    IntrusivePtr<DialogLayer> dialog = DialogLayer::createAndRun("dialogs/plain.xml", recorder());
    // "close" is not one of the dialog's own answers and comes from the base layer; an unknown
    // description gives an empty callback.
    EXPECT_TRUE(dialog->get_callback_by_description("close"));
    EXPECT_FALSE(dialog->get_callback_by_description("maybe"));
}

}  // namespace
}  // namespace td::test
