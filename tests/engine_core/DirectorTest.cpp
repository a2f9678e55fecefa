/*
 * Checks when the director switches scenes, how it turns clock readings into frame times, and how
 * the view fits a design area into a window. Scene changes are only requests until the next frame,
 * so the tests step once before looking at the result. The real-time tests put in a clock of their
 * own, so each frame's dt follows from chosen readings.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/node/Scene.h"
#include "tests/support/TestSupport.h"

using namespace engine;

using DirectorTest = td::test::EngineTest;

TEST_F(DirectorTest, SceneChangesTakeEffectAtTheFrameSwitchPoint)
{
    Director* director = Director::getInstance();
    Scene* first = Scene::create();
    director->runWithScene(first);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    step();
    EXPECT_EQ(director->getRunningScene(), first);
    EXPECT_TRUE(first->isRunning());

    Scene* second = Scene::create();
    director->pushScene(second);
    step();
    EXPECT_EQ(director->getRunningScene(), second);
    // The pushed scene pauses the first one but leaves it on the stack, so the count is 2 and
    // popScene can bring it back.
    EXPECT_FALSE(first->isRunning());
    EXPECT_EQ(director->getSceneCount(), 2u);

    director->popScene();
    step();
    EXPECT_EQ(director->getRunningScene(), first);
    EXPECT_TRUE(first->isRunning());

    Scene* third = Scene::create();
    director->replaceScene(third);
    step();
    EXPECT_EQ(director->getRunningScene(), third);
    // The third scene takes the place of the first, so the stack does not grow.
    EXPECT_EQ(director->getSceneCount(), 1u);
}

TEST_F(DirectorTest, StoppedAnimationRunsNoGameTime)
{
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    step();
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "tick");
    director->stopAnimation();
    // Five stopped frames must give no tick, and they are not made up for later: the one step
    // after the restart gives a single tick.
    step(5);
    director->startAnimation();
    step(1);
    EXPECT_EQ(ticks, 1);
}

TEST(View, ShowAllKeepsTheWholeDesignAreaVisible)
{
    struct Case
    {
        Size frame, design;
        float scale;
        Rect viewport;
    };
    // The scale is the smaller of the two size ratios, and the space left over is split evenly.
    // For 1366 by 768 the ratios are about 1.33 and 1, so the scale is 1 with (1366 - 1024) / 2 =
    // 171 pixels on each side.
    const Case cases[] = {
        {{2048, 1536}, {1024, 768}, 2.f, {0, 0, 2048, 1536}},
        {{1366, 768}, {1024, 768}, 1.f, {171, 0, 1024, 768}},
        {{1024, 1024}, {1024, 768}, 1.f, {0, 128, 1024, 768}},
    };
    for (const Case& c : cases)
    {
        View view("t", c.frame, false);
        view.setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::SHOW_ALL);
        EXPECT_FLOAT_EQ(view.getScaleX(), c.scale);
        EXPECT_EQ(view.getViewportRect(), c.viewport);
    }
}

TEST(View, FramePixelsMapToDesignPoints)
{
    View view("t", Size(2048, 1536), false);
    view.setDesignResolutionSize(1024, 768, ResolutionPolicy::SHOW_ALL);
    // Window pixels count from the top-left corner.
    EXPECT_TRUE(view.frameToDesign(Vec2(0, 1536)).equals(Vec2(0, 0)));
    // Design points count from the bottom-left corner, so y is flipped: a pixel on the top edge
    // maps to y 768.
    EXPECT_TRUE(view.frameToDesign(Vec2(1024, 0)).equals(Vec2(512, 768)));
}

TEST_F(DirectorTest, AnEndAskedForBeforeTheRunEndsItAtOnce)
{
    Director* director = Director::getInstance();
    director->runWithScene(Scene::create());
    director->end();
    // The request to end stops this run before its first frame and is then used up, so the next
    // run gets its 3 frames.
    director->run(100, false);
    EXPECT_EQ(director->getTotalFrames(), 0u);
    director->run(3, false);
    EXPECT_EQ(director->getTotalFrames(), 3u);
}

TEST_F(DirectorTest, RealTimeFramesStepTheClockTimeCapped)
{
    struct Case
    {
        const char* name;
        std::vector<double> clock;  // the clock at each frame
        std::vector<float> steps;   // the dt each frame hands out
    };
    const float first = static_cast<float>(1.0 / 60.0);
    // In the stall row the jump from 1.02 to 3.0 is cut to 0.1, and the next frame is measured
    // from 3.0, which gives 0.01. In the last row 1.5 comes after 2.0 and gives 0, and 1.6 is then
    // measured from 1.5.
    const Case cases[] = {
        {"first frame steps one interval, then the clock", {5.0, 5.05, 5.1}, {first, 0.05f, 0.05f}},
        {"a stall is capped", {1.0, 1.02, 3.0, 3.01}, {first, 0.02f, 0.1f, 0.01f}},
        {"a clock that goes back steps nothing", {2.0, 1.5, 1.6}, {first, 0.f, 0.1f}},
    };
    for (const Case& c : cases)
    {
        Director* director = Director::getInstance();
        // Declared outside the loop because the clock reads it by reference: moving to the next
        // frame also moves the clock.
        size_t frame = 0;
        director->setClock([&] { return c.clock[frame]; });
        std::vector<float> steps;
        for (frame = 0; frame < c.clock.size(); ++frame)
        {
            director->mainLoopRealTime();
            steps.push_back(director->getDeltaTime());
        }
        ASSERT_EQ(steps.size(), c.steps.size()) << c.name;
        for (size_t i = 0; i < steps.size(); ++i)
            EXPECT_NEAR(steps[i], c.steps[i], 1e-6) << c.name << " frame " << i;
        // The clock refers to locals of this pass, so it is removed before they go away.
        director->setClock(nullptr);
    }
}

TEST_F(DirectorTest, TheCapIsASetting)
{
    Director* director = Director::getInstance();
    double now = 0.0;
    director->setClock([&] { return now; });
    director->setMaxFrameTime(0.5);
    // This frame only sets the starting point at 0, so the next one sees a jump of 2 s, which the
    // new cap cuts to 0.5.
    director->mainLoopRealTime();
    now = 2.0;
    director->mainLoopRealTime();
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.5f);
}
