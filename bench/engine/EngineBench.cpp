// Engine core costs, each beside a plain-code floor doing the same work on plain structs:
// - a headless frame of N sprites, each with a repeating move-and-turn action and a keyed timer;
// - spawning and despawning one such sprite among N others;
// - one touch heard by 1,000 scene-graph listeners that hit-test their node, nothing changed since the
//   last touch.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/Sequence.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/Shutdown.h"
#include "engine/director/View.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/InputInjector.h"
#include "engine/node/Scene.h"
#include "engine/sprite/Sprite.h"

using namespace engine;

namespace
{

constexpr float kDt = 1.f / 60.f;

// A fresh director with a running scene.
Scene* freshScene()
{
    Director::resetInstance();
    AutoreleasePool::shared().clear();
    Director* director = Director::getInstance();
    auto view = std::make_unique<View>("bench", Size(1024, 768), false);
    view->setDesignResolutionSize(1024, 768, ResolutionPolicy::SHOW_ALL);
    director->setView(std::move(view));
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop(kDt);
    return scene;
}

// A sprite moving and turning for ever, with a timer that nudges its scale every frame.
Sprite* busySprite(int i)
{
    Sprite* sprite = Sprite::create();
    sprite->setPosition(static_cast<float>(i % 100), static_cast<float>(i / 100));
    sprite->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(1.f, Vec2(10.f, 0.f)), RotateBy::create(1.f, 90.f)})));
    sprite->schedule([sprite](float dt) { sprite->setOpacity(static_cast<uint8_t>(128 + dt)); }, "pulse");
    return sprite;
}

void fill(Scene* scene, int count)
{
    for (int i = 0; i < count; ++i)
        scene->addChild(busySprite(i));
    AutoreleasePool::shared().clear();
}

void BM_Frame(benchmark::State& state)
{
    Scene* scene = freshScene();
    fill(scene, static_cast<int>(state.range(0)));
    Director* director = Director::getInstance();
    for (auto _ : state)
        director->mainLoop(kDt);
    state.SetComplexityN(state.range(0));
    Director::resetInstance();
}
BENCHMARK(BM_Frame)->RangeMultiplier(2)->Range(1 << 10, 1 << 14)->Unit(benchmark::kMicrosecond);

// The floor of a frame: the same motion, turning and timer call on plain structs.
struct PlainSprite
{
    float x = 0, y = 0, rotation = 0, startX = 0, startRotation = 0;
    double elapsed = 0;
    unsigned char opacity = 255;
    void (*timer)(PlainSprite&, float) = nullptr;
};

void BM_FrameFloor(benchmark::State& state)
{
    std::vector<PlainSprite> sprites(static_cast<size_t>(state.range(0)));
    for (auto& s : sprites)
        s.timer = [](PlainSprite& p, float dt) { p.opacity = static_cast<unsigned char>(128 + dt); };
    for (auto _ : state)
    {
        for (auto& s : sprites)
        {
            s.elapsed += kDt;
            double pass = std::fmod(s.elapsed, 2.0);
            if (pass < 1.0)
                s.x = s.startX + 10.f * static_cast<float>(pass);
            else
                s.rotation = s.startRotation + 90.f * static_cast<float>(pass - 1.0);
            s.timer(s, kDt);
        }
        benchmark::DoNotOptimize(sprites.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameFloor)->RangeMultiplier(2)->Range(1 << 10, 1 << 14)->Unit(benchmark::kMicrosecond);

void BM_SpawnDespawn(benchmark::State& state)
{
    Scene* scene = freshScene();
    fill(scene, static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        Sprite* sprite = busySprite(7);
        scene->addChild(sprite);
        sprite->removeFromParent();
        AutoreleasePool::shared().clear();
    }
    Director::resetInstance();
}
BENCHMARK(BM_SpawnDespawn)->Arg(1 << 10)->Arg(1 << 14)->Unit(benchmark::kMicrosecond);

void BM_SpawnDespawnFloor(benchmark::State& state)
{
    std::vector<PlainSprite> sprites(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
    {
        sprites.emplace_back();
        sprites.pop_back();
        benchmark::DoNotOptimize(sprites.data());
    }
}
BENCHMARK(BM_SpawnDespawnFloor)->Arg(1 << 10)->Arg(1 << 14)->Unit(benchmark::kMicrosecond);

constexpr int kListeners = 1000;

// Buttons in a grid, each hearing touches and claiming the ones inside its box.
void addButtons(Scene* scene)
{
    for (int i = 0; i < kListeners; ++i)
    {
        Sprite* button = Sprite::create();
        button->setContentSize(Size(20.f, 20.f));
        button->setPosition(static_cast<float>(i % 40) * 25.f, static_cast<float>(i / 40) * 25.f);
        scene->addChild(button);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [button](Touch* touch, Event*) {
            Vec2 local = button->convertToNodeSpace(touch->getLocation());
            return Rect(Vec2(), button->getContentSize()).containsPoint(local);
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button);
    }
}

void BM_Touch1000Listeners(benchmark::State& state)
{
    Scene* scene = freshScene();
    addButtons(scene);
    InputInjector& input = Director::getInstance()->getEventDispatcher()->getInputInjector();
    // The first touch makes the hearing order; the measured ones find it kept.
    input.tap(Vec2(2000.f, 2000.f));
    for (auto _ : state)
    {
        input.touchBegan(0, Vec2(2000.f, 2000.f));
        state.PauseTiming();
        input.touchEnded(0, Vec2(2000.f, 2000.f));
        state.ResumeTiming();
    }
    Director::resetInstance();
}
BENCHMARK(BM_Touch1000Listeners)->Unit(benchmark::kMicrosecond);

// The floor of a touch: the same hit test over plain boxes with their transforms.
void BM_Touch1000ListenersFloor(benchmark::State& state)
{
    struct Box
    {
        AffineTransform toNode;
        Size size;
    };
    std::vector<Box> boxes;
    for (int i = 0; i < kListeners; ++i)
    {
        AffineTransform t;
        t.tx = -static_cast<float>(i % 40) * 25.f + 10.f;
        t.ty = -static_cast<float>(i / 40) * 25.f + 10.f;
        boxes.push_back({t, Size(20.f, 20.f)});
    }
    Vec2 point(2000.f, 2000.f);
    for (auto _ : state)
    {
        int hit = -1;
        for (int i = kListeners - 1; i >= 0 && hit < 0; --i)
            if (Rect(Vec2(), boxes[i].size).containsPoint(boxes[i].toNode.apply(point)))
                hit = i;
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_Touch1000ListenersFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    engine::Shutdown::run();
    return 0;
}
