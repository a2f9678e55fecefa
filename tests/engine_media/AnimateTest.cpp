/*
 * Checks frame animations and progress actions by stepping the engine in fixed amounts of time.
 * The fixture loads three frames from a sprite sheet and puts a sprite with a different image into
 * a running scene. Each animation test runs an action on that sprite and records one letter per
 * step, so that timing, loops, order and restoring can be read from a short string. The progress
 * test compares percentages at chosen moments instead.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/sprite/Animate.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/AnimationCache.h"
#include "engine/sprite/ProgressFromTo.h"
#include "engine/sprite/ProgressTimer.h"
#include "engine/sprite/ProgressTo.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "tests/engine_media/MediaTest.h"
#include "tests/engine_media/SheetFixtures.h"

using engine::Animate;
using engine::Animation;
using engine::Sprite;
using engine::SpriteFrame;

namespace td::test
{
namespace
{

// Frames a, b, c = plain, trimmed, turned of the format 2 sheet; 0.1 s each; stepped at 0.03 s.
class AnimateTest : public MediaTest
{
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        writePng("sheet.png", 64, 64);
        writeText("sheet2.plist", sheetFormat2());
        // The frames are fetched by name below, so the sheet has to be in the cache first.
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet2.plist"));
        for (const char* name : {"plain.png", "trimmed.png", "turned.png"})
            frames.push_back(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        step(1);
        writePng("still.png", 4, 4);
        // The sprite starts with an image that is none of the three frames, so '-' shows that no
        // animation frame is set or that the original is back.
        sprite = Sprite::create("still.png");
        scene->addChild(sprite);
    }

    // Which of a, b, c the sprite shows; '-' for none of them.
    char shown() const
    {
        for (size_t i = 0; i < frames.size(); ++i)
            if (sprite->isFrameDisplayed(frames[i]))
                return char('a' + i);
        return '-';
    }
    // The step comes before the reading, so letter i, counted from 0, shows the state at (i + 1) *
    // dt.
    std::string play(int frameCount, float dt = 0.03f)
    {
        std::string seen;
        for (int i = 0; i < frameCount; ++i)
        {
            step(1, dt);
            seen += shown();
        }
        return seen;
    }

    std::vector<SpriteFrame*> frames;
    engine::Scene* scene = nullptr;
    Sprite* sprite = nullptr;
};

TEST_F(AnimateTest, StepsThroughTheFramesByTime)
{
    Animate* animate = Animate::create(Animation::createWithSpriteFrames(frames, 0.1f));
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.3f);
    sprite->runAction(animate);
    // Steps up to 0.09 s show a, those up to 0.18 s show b, and the rest c. The action ends at 0.3
    // s, and c stays because restoring was not asked for.
    EXPECT_EQ(play(11), "aaabbbccccc");
    EXPECT_EQ(sprite->getContentSize(), engine::Size(12, 20));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, DelayUnitsLoopsAndRestore)
{
    Animation* animation = Animation::create();
    animation->addFrame(engine::AnimationFrame::create(frames[0], 2.f));
    animation->addSpriteFrame(frames[1]);
    animation->setDelayPerUnit(0.05f);
    animation->setLoops(2);
    animation->setRestoreOriginalFrame(true);
    // The first frame lasts 2 units and the second 1, so one pass takes 3 * 0.05 = 0.15 s. This
    // duration leaves out the loops, while that of the action below includes both.
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.15f);
    Animate* animate = Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.3f);
    sprite->runAction(animate);
    // a for 0.1 s, b for 0.05 s, twice; then the still image is back.
    EXPECT_EQ(play(9, 0.04f), "aabaaab--");
    EXPECT_EQ(sprite->getContentSize(), engine::Size(4, 4));
    EXPECT_EQ(sprite->getTexture()->getPath(), path("still.png"));
}

TEST_F(AnimateTest, StoppingEarlyRestoresWhenAsked)
{
    Animation* animation = Animation::createWithSpriteFrames(frames, 0.1f);
    animation->setRestoreOriginalFrame(true);
    Animate* animate = Animate::create(animation);
    sprite->runAction(animate);
    // Five steps reach 0.15 s, in the middle of the second frame.
    play(5);
    EXPECT_EQ(shown(), 'b');
    // Restoring must also happen when the action is stopped before its end, not only when it runs
    // out.
    sprite->stopAction(animate);
    EXPECT_EQ(shown(), '-');
    EXPECT_EQ(sprite->getTexture()->getPath(), path("still.png"));
}

TEST_F(AnimateTest, ReverseAndCloneAreIndependentCopies)
{
    // This action is never run itself, so the reference held here keeps it usable while frames are
    // played between the two copies.
    engine::RefPtr<Animate> animate = Animate::create(Animation::createWithSpriteFrames(frames, 0.1f));
    Animate* backwards = animate->reverse();
    ASSERT_NE(backwards, nullptr);
    sprite->runAction(backwards);
    EXPECT_EQ(play(10), "cccbbbaaaa");

    Animate* copy = animate->clone();
    ASSERT_NE(copy, nullptr);
    // The copy has an animation of its own, so a change to one does not reach the other.
    EXPECT_NE(copy->getAnimation(), animate->getAnimation());
    EXPECT_EQ(copy->getAnimation()->getFrames().size(), 3u);
    sprite->runAction(copy);
    // Plays forwards, which shows that reversing did not reorder the frames of the source.
    EXPECT_EQ(play(10), "aaabbbcccc");
}

TEST_F(AnimateTest, NoFramesOrNoSpriteShowNothing)
{
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    // An animation without frames still gives an action that can be run, while a null animation
    // gives none. The sprite keeps its image.
    sprite->runAction(Animate::create(Animation::createWithSpriteFrames({}, 0.1f)));
    EXPECT_EQ(play(2), "--");
    LogCapture log;
    engine::Node* node = engine::Node::create();
    scene->addChild(node);
    node->runAction(Animate::create(Animation::createWithSpriteFrames(frames, 0.1f)));
    // Twelve steps make 0.36 s, past the 0.3 s of the animation, so the action runs its whole
    // length on a node that is no sprite.
    step(12, 0.03f);
    EXPECT_TRUE(log.contains("Animate: the target is not a sprite"));
}

TEST_F(AnimateTest, AnimationCacheByName)
{
    auto* cache = engine::AnimationCache::getInstance();
    Animation* walk = Animation::createWithSpriteFrames(frames, 0.1f);
    cache->addAnimation(walk, "walk");
    // The cache hands back the same object and not a copy; an unknown name gives null.
    EXPECT_EQ(cache->getAnimation("walk"), walk);
    EXPECT_EQ(cache->getAnimation("run"), nullptr);
    cache->removeAnimation("walk");
    EXPECT_EQ(cache->getAnimationCount(), 0u);
}

TEST_F(AnimateTest, ProgressActionsMoveThePercentage)
{
    engine::ProgressTimer* timer = engine::ProgressTimer::create(Sprite::create("still.png"));
    scene->addChild(timer);
    timer->setPercentage(20);
    timer->runAction(engine::ProgressTo::create(1.f, 70));
    step(5, 0.1f);
    // The action starts from the percentage the timer already has: halfway from 20 to 70 is 45.
    EXPECT_NEAR(timer->getPercentage(), 45.f, 1e-3f);
    step(5, 0.1f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 70.f);
    // It knows its target but has no fixed start, so there is nothing to reverse to.
    EXPECT_EQ(engine::ProgressTo::create(1.f, 70)->reverse(), nullptr);

    engine::RefPtr<engine::ProgressFromTo> down = engine::ProgressFromTo::create(0.5f, 100, 0);
    // Reversed, it runs from 0 to 100. It sets its own start, so the 70 left by the first action
    // has no effect and half of the 0.5 s gives 50.
    timer->runAction(down->reverse());
    step(1, 0.25f);
    EXPECT_NEAR(timer->getPercentage(), 50.f, 1e-3f);
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100.f);
    // The clone is made from the original and not from the reversed action, so it runs down to 0.
    timer->runAction(down->clone());
    step(2, 0.25f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0.f);
}

}  // namespace
}  // namespace td::test
