/*
 * Checks how SmartScene stacks windows over a main layer. An exclusive push opens a new level with
 * a shadow beneath it and pauses what lies below, while a plain push joins the current top level.
 * The scene notices when a window leaves, by whatever route, then drops the emptied level and
 * resumes the one now on top. Levels change at once but shadows fade over several frames, so tests
 * step before checking them. The button's `taps` and the timer's `ticks` show whether the main
 * layer is really live.
 */
#include <gtest/gtest.h>

#include "engine/action/RemoveSelf.h"
#include "engine/event/EventKeyboard.h"
#include "engine/menu/Menu.h"
#include "engine/sprite/Sprite.h"
#include "ml/LayerExt.h"
#include "ml/SmartScene.h"
#include "tests/ml_scenes/ScenesTest.h"

namespace td::test
{
namespace
{

// A main layer with a button at (512, 384) and a timer that counts frames, under a running SmartScene.
class SmartSceneTest : public ScenesTest
{
protected:
    void SetUp() override
    {
        ScenesTest::SetUp();
        main = LayerExt::create();
        IntrusivePtr<engine::Menu> menu(engine::Menu::create());
        menu->addChild(countingItem(taps));
        main->addChild(menu);
        main->schedule([this](float) { ++ticks; }, "ticks");
        // The scene is not run here, so that a test can push windows or change settings first.
        scene = SmartScene::create(main);
    }

    IntrusivePtr<LayerExt> window(bool closesOnBack = false)
    {
        IntrusivePtr<LayerExt> layer = LayerExt::create();
        // Without this flag a window ignores the back key in these tests; they remove it by hand
        // or by an action.
        if (closesOnBack)
            layer->setDisapparanceOnBackButton();
        return layer;
    }
    size_t shadows() const
    {
        // Counts children by name, which includes shadows that are still fading out after their
        // window has gone.
        size_t count = 0;
        for (engine::Node* child : scene->getChildren())
            count += child->getName() == "shadow" ? 1 : 0;
        return count;
    }
    void tapButton() { input().tap(engine::Vec2(512, 384)); }
    void pressBack()
    {
        input().keyTyped(engine::EventKeyboard::KeyCode::KEY_BACK);
        // The layer removes itself on the next action step.
        step();
    }

    IntrusivePtr<LayerExt> main;
    IntrusivePtr<SmartScene> scene;
    int taps = 0;
    int ticks = 0;
};

TEST_F(SmartSceneTest, AnExclusiveWindowPausesTheMainLayerUntilItCloses)
{
    run(scene);
    tapButton();
    EXPECT_EQ(taps, 1);

    IntrusivePtr<LayerExt> dialog = window();
    scene->pushLayer(dialog, true);
    EXPECT_EQ(scene->getLevelsCount(), 2u);
    EXPECT_FALSE(main->isRunning());
    EXPECT_TRUE(dialog->isRunning());
    EXPECT_GT(dialog->getLocalZOrder(), main->getLocalZOrder());
    EXPECT_EQ(shadows(), 1u);
    tapButton();
    // The button lies under the dialog, so the tap must not reach it.
    EXPECT_EQ(taps, 1);
    // Remembered after the pause, so any timer call during the ten frames would show as a
    // difference.
    const int frozen = ticks;
    step(10);
    EXPECT_EQ(ticks, frozen);

    dialog->removeFromParent();
    // No step comes between the removal and these checks: the level has to close and the main
    // layer resume within the call.
    EXPECT_EQ(scene->getLevelsCount(), 1u);
    EXPECT_TRUE(main->isRunning());
    tapButton();
    EXPECT_EQ(taps, 2);
    step(10);
    EXPECT_GT(ticks, frozen);
}

TEST_F(SmartSceneTest, TheBackKeyClosesTheTopWindowOnly)
{
    run(scene);
    IntrusivePtr<LayerExt> lower = window(true);
    IntrusivePtr<LayerExt> upper = window(true);
    scene->pushLayer(lower, true);
    scene->pushLayer(upper, true);
    EXPECT_EQ(scene->getLevelsCount(), 3u);

    pressBack();
    EXPECT_EQ(upper->getParent(), nullptr);
    EXPECT_EQ(lower->getParent(), scene.ptr());
    EXPECT_TRUE(lower->isRunning());
    // The lower window still covers the main layer, so closing the upper one resumes only the
    // level directly beneath it.
    EXPECT_FALSE(main->isRunning());

    pressBack();
    EXPECT_EQ(lower->getParent(), nullptr);
    EXPECT_EQ(scene->getLevelsCount(), 1u);
    EXPECT_TRUE(main->isRunning());
}

TEST_F(SmartSceneTest, APlainPushJoinsTheTopLevelWithoutShadowOrPause)
{
    run(scene);
    IntrusivePtr<LayerExt> panel = window();
    scene->pushLayer(panel);
    EXPECT_EQ(scene->getLevelsCount(), 1u);
    EXPECT_EQ(scene->getLevel(0).size(), 2u);
    // Layers stand two apart in drawing order, which leaves the place between them free for the
    // shadow that an exclusive window puts one below itself.
    EXPECT_EQ(panel->getLocalZOrder(), main->getLocalZOrder() + 2);
    EXPECT_TRUE(main->isRunning());
    EXPECT_EQ(shadows(), 0u);
    tapButton();
    EXPECT_EQ(taps, 1);
}

TEST_F(SmartSceneTest, ARemoveSelfActionClosesTheLevelAndFadesTheShadowOut)
{
    run(scene);
    IntrusivePtr<LayerExt> dialog = window();
    scene->pushLayer(dialog, true);
    // 15 frames see the shadow's fade through to 204, the value set by resetServices().
    step(15);
    engine::Node* shadow = scene->getChildByName("shadow");
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getOpacity(), 204);
    EXPECT_EQ(shadow->getLocalZOrder(), dialog->getLocalZOrder() - 1);

    dialog->runAction(engine::RemoveSelf::create());
    step();
    EXPECT_EQ(scene->getLevelsCount(), 1u);
    EXPECT_TRUE(main->isRunning());
    // The level is closed already, yet the shadow is still there, fading out; it goes within the
    // next 15 frames.
    EXPECT_EQ(shadows(), 1u);
    step(15);
    EXPECT_EQ(shadows(), 0u);
}

TEST_F(SmartSceneTest, ShadowsFadeToTheConfiguredOpacity)
{
    // The setting is static and applies to shadows made later, so it comes before the push.
    // ScenesTest restores it after the test.
    SmartScene::setOpacityBackLayer(100);
    run(scene);
    scene->pushLayer(window(), true);
    step(15);
    EXPECT_EQ(scene->getChildByName("shadow")->getOpacity(), 100);
}

TEST_F(SmartSceneTest, AnOpacityOutsideTheByteRangeIsClamped)
{
    LogCapture log;
    SmartScene::setOpacityBackLayer(300);
    EXPECT_EQ(SmartScene::getOpacityBackLayer(), 255);
    EXPECT_TRUE(log.contains("300"));
}

// A window under another one closes first: its level goes at once, and closing the top window then
// resumes the main layer.
TEST_F(SmartSceneTest, ALowerWindowClosingFirstLeavesNoEmptyLevel)
{
    run(scene);
    IntrusivePtr<LayerExt> lower = window();
    IntrusivePtr<LayerExt> upper = window();
    scene->pushLayer(lower, true);
    scene->pushLayer(upper, true);

    lower->removeFromParent();
    // Three levels become two: the one that lost its window goes even though it was not on top.
    // The main layer stays paused because the upper window still covers it.
    EXPECT_EQ(scene->getLevelsCount(), 2u);
    EXPECT_FALSE(main->isRunning());
    EXPECT_TRUE(upper->isRunning());

    upper->removeFromParent();
    EXPECT_EQ(scene->getLevelsCount(), 1u);
    EXPECT_TRUE(main->isRunning());
    step(15);
    // Both shadows must be gone, including the one whose window closed from the middle of the
    // stack.
    EXPECT_EQ(shadows(), 0u);
    tapButton();
    EXPECT_EQ(taps, 1);
}

TEST_F(SmartSceneTest, AWaitingPushAppearsOnceTheShadowHasFadedIn)
{
    run(scene);
    IntrusivePtr<LayerExt> dialog = window();
    scene->pushLayer(dialog, true, true);
    // Until the shadow has faded in, the dialog is not in the scene, but the main layer is paused
    // already, so it takes no input in between.
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_FALSE(main->isRunning());
    step(14);
    EXPECT_EQ(dialog->getParent(), scene.ptr());
    EXPECT_EQ(scene->getLevelsCount(), 2u);
    EXPECT_EQ(scene->getLevel(1).front().ptr(), dialog.ptr());
    EXPECT_FALSE(main->isRunning());
    step(15);
    // The dialog adopts the shadow that was shown while it waited; a second one would make two
    // here.
    EXPECT_EQ(shadows(), 1u);

    dialog->removeFromParent();
    step(15);
    EXPECT_EQ(shadows(), 0u);
    EXPECT_TRUE(main->isRunning());
}

TEST_F(SmartSceneTest, WithoutShadowsAWaitingPushHappensAtOnce)
{
    scene->setShadowEnabled(false);
    run(scene);
    IntrusivePtr<LayerExt> dialog = window();
    // Asks to wait, but with shadows off there is no fade to wait for, so the dialog is added
    // within the call.
    scene->pushLayer(dialog, true, true);
    EXPECT_EQ(dialog->getParent(), scene.ptr());
    EXPECT_EQ(shadows(), 0u);
    EXPECT_FALSE(main->isRunning());
}

// `levels` tells how the push was treated: 2 means that it opened a level of its own, 1 that it
// joined the main layer's.
struct ModeCase
{
    SmartScene::PushLayerMode mode;
    bool exclusive;
    size_t levels;
};

class SmartScenePushModeTest : public SmartSceneTest, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(SmartScenePushModeTest, ThePushModeOverridesTheCaller)
{
    run(scene);
    scene->setPushMode(GetParam().mode);
    scene->pushLayer(window(), GetParam().exclusive);
    EXPECT_EQ(scene->getLevelsCount(), GetParam().levels);
}

// The first two modes keep the caller's choice; the others are given the opposite flag, so a mode
// that failed to override it would give the wrong count.
INSTANTIATE_TEST_SUITE_P(Modes, SmartScenePushModeTest,
                         ::testing::Values(ModeCase{SmartScene::PUSH_AS_ASKED, true, 2},
                                           ModeCase{SmartScene::PUSH_AS_ASKED, false, 1},
                                           ModeCase{SmartScene::PUSH_ALL_EXCLUSIVE, false, 2},
                                           ModeCase{SmartScene::PUSH_NONE_EXCLUSIVE, true, 1}));

TEST_F(SmartSceneTest, ResettingTheMainLayerClosesEveryWindow)
{
    run(scene);
    IntrusivePtr<LayerExt> first = window();
    IntrusivePtr<LayerExt> second = window();
    scene->pushLayer(first, true);
    scene->pushLayer(second, true);
    IntrusivePtr<LayerExt> next = LayerExt::create();
    // Replaces the main layer in a running scene: the old one and both windows are detached at
    // once, and the new one starts at drawing order 0, as the bottom of the stack.
    scene->resetMainLayer(next);

    EXPECT_EQ(scene->getMainLayer(), next.ptr());
    EXPECT_EQ(scene->getLevelsCount(), 1u);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(main->getParent(), nullptr);
    EXPECT_TRUE(next->isRunning());
    EXPECT_EQ(next->getLocalZOrder(), 0);
}

TEST_F(SmartSceneTest, WindowsPushedBeforeTheSceneRunsCoverTheMainLayer)
{
    IntrusivePtr<LayerExt> dialog = window();
    scene->pushLayer(dialog, true);
    // Entering the scene starts its children, so the pause has to be kept for a layer that was
    // covered before it ever ran.
    run(scene);
    EXPECT_FALSE(main->isRunning());
    EXPECT_TRUE(dialog->isRunning());
    tapButton();
    EXPECT_EQ(taps, 0);
}

TEST_F(SmartSceneTest, ClearingTheStackLeavesNothing)
{
    run(scene);
    scene->pushLayer(window(), true);
    scene->clearStack();
    EXPECT_EQ(scene->getLevelsCount(), 0u);
    EXPECT_EQ(scene->getMainLayer(), nullptr);
    // No child may remain, so the shadow goes at once here instead of fading out.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace td::test
