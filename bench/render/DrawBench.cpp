// bench_draw: 1,000 creeps, each with a health bar (a back and a progress bar) and a hit effect, drawn
// off screen by the desktop renderer, against plain code that draws the same quads in one call. Cases:
// unit, bar and effect on one sheet; the bars on a second sheet in scene order; the second sheet with the
// bars raised above every unit (global z). Counters: draw calls, GL calls and texture binds per frame;
// "build" runs walk the scene and make the geometry without drawing (the CPU of our own code).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include "bench/support/BenchSheet.h"
#include "bench/support/PlainQuads.h"
#include "bench/support/RatioReport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/desktop/DesktopBackend.h"
#include "engine/desktop/FrameCapture.h"
#include "engine/desktop/FrameImage.h"
#include "engine/files/FileUtils.h"
#include "engine/node/LayerColor.h"
#include "engine/node/Scene.h"
#include "engine/sprite/ProgressTimer.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace
{
using engine::GLRenderer;

constexpr int kCreeps = 1000;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

enum class Sheets
{
    one,
    twoInSceneOrder,
    twoBarsRaised,
};

struct World
{
    td::bench::ScratchFolder files;
    std::unique_ptr<engine::DesktopBackend> backend;
    engine::RefPtr<engine::Scene> scenes[3];
    std::unique_ptr<engine::FrameCapture> target;
    // GL calls of a frame of one sprite less that sprite's bind and draw: the set-up of any frame.
    int frameSetUpCalls = 0;
};

World& world()
{
    static World w;
    return w;
}

// Where the i-th creep walks: three winding roads across the field, creeps close behind each other.
engine::Vec2 creepPosition(int i)
{
    const int road = i % 3;
    const float x = float((i / 3 * 3) % 990) + 17.f;
    const float y = 150.f + 230.f * float(road) + 60.f * std::sin(x / 90.f + float(road));
    return engine::Vec2(x, y + float(i % 7) * 3.f);
}

engine::Sprite* frameSprite(const std::string& name)
{
    return engine::Sprite::createWithSpriteFrame(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

engine::Node* makeCreep(int i, Sheets sheets)
{
    const std::string barFrame = sheets == Sheets::one ? "bar.png" : "bar_b.png";
    engine::Node* creep = engine::Node::create();
    creep->setPosition(creepPosition(i));
    creep->addChild(frameSprite("unit.png"));
    engine::Sprite* back = frameSprite(barFrame);
    back->setColor(engine::Color3B(60, 60, 60));
    back->setPosition(0, 22);
    engine::ProgressTimer* bar = engine::ProgressTimer::create(frameSprite(barFrame));
    bar->setType(engine::ProgressTimer::Type::BAR);
    bar->setMidpoint(engine::Vec2(0, 0.5f));
    bar->setBarChangeRate(engine::Vec2(1, 0));
    bar->setPercentage(float(30 + i % 70));
    bar->setPosition(0, 22);
    if (sheets == Sheets::twoBarsRaised)
    {
        back->setGlobalZOrder(1);
        bar->setGlobalZOrder(1);
    }
    creep->addChild(back);
    creep->addChild(bar);
    engine::Sprite* hit = frameSprite("effect.png");
    hit->setPosition(0, 8);
    hit->setOpacity(200);
    creep->addChild(hit);
    return creep;
}

engine::Scene* makeScene(Sheets sheets)
{
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B(40, 90, 40, 255), kWidth, kHeight), -1);
    for (int i = 0; i < kCreeps; ++i)
        scene->addChild(makeCreep(i, sheets));
    return scene;
}

GLRenderer::Layout layout(bool draws)
{
    GLRenderer::Layout frame;
    frame.frameWidth = kWidth;
    frame.frameHeight = kHeight;
    // An empty viewport: everything is walked and built, nothing is drawn.
    frame.viewport = draws ? engine::Rect(0, 0, kWidth, kHeight) : engine::Rect();
    frame.design = engine::Size(kWidth, kHeight);
    return frame;
}

bool setUp()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::setLogSink([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    World& w = world();
    w.backend = std::make_unique<engine::DesktopBackend>();
    if (!w.backend->open(engine::Size(kWidth, kHeight), false, true))
        return false;
    engine::FileUtils::getInstance()->setSearchPaths({w.files.path()});
    const std::string one = td::bench::writeSheet(
        w.files, "one", {{"unit.png", 32, 32, 0xC04030FF}, {"bar.png", 32, 4, 0x30E030FF}, {"effect.png", 16, 16, 0xFFFF80C0}});
    const std::string second = td::bench::writeSheet(w.files, "second", {{"bar_b.png", 32, 4, 0x30E030FF}});
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(one);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(second);
    for (Sheets s : {Sheets::one, Sheets::twoInSceneOrder, Sheets::twoBarsRaised})
        w.scenes[int(s)] = makeScene(s);
    engine::AutoreleasePool::shared().clear();
    w.target = std::make_unique<engine::FrameCapture>(kWidth, kHeight);
    GLRenderer* renderer = w.backend->getRenderer();
    engine::RefPtr<engine::Scene> single = engine::Scene::create();
    single->addChild(frameSprite("unit.png"));
    for (int i = 0; i < 2; ++i)
        renderer->drawFrame(single.get(), layout(true), w.target->framebuffer());
    w.frameSetUpCalls = renderer->getFrameStats().glCalls - 2;
    return w.target->valid();
}

void countFrame(benchmark::State& state)
{
    const GLRenderer::FrameStats& stats = world().backend->getRenderer()->getFrameStats();
    state.counters["draws"] = stats.drawCalls;
    state.counters["gl_calls"] = stats.glCalls;
    state.counters["tex_binds"] = stats.textureBinds;
    state.counters["quads"] = stats.quads;
    // What the texture changes cost beyond any frame's set-up, each.
    state.counters["gl_per_tex"] =
        stats.textureBinds > 0 ? double(stats.glCalls - world().frameSetUpCalls) / stats.textureBinds : 0.0;
}

// A whole frame, drawn and finished.
void BM_DrawCreeps(benchmark::State& state)
{
    World& w = world();
    engine::Scene* scene = w.scenes[state.range(0)].get();
    GLRenderer* renderer = w.backend->getRenderer();
    for (auto _ : state)
    {
        renderer->drawFrame(scene, layout(true), w.target->framebuffer());
        glFinish();
    }
    countFrame(state);
}

// Walk and geometry only: our own code's CPU per frame.
void BM_BuildCreeps(benchmark::State& state)
{
    World& w = world();
    engine::Scene* scene = w.scenes[state.range(0)].get();
    GLRenderer* renderer = w.backend->getRenderer();
    for (auto _ : state)
        renderer->drawFrame(scene, layout(false), w.target->framebuffer());
}

// --- the plain-code floor: the same quads, transformed in a loop and drawn in one call -------------------

td::bench::PlainQuads& plain()
{
    static td::bench::PlainQuads p = [] {
        std::vector<engine::Vec2> centres, halves;
        for (int i = 0; i < kCreeps; ++i)
        {
            const engine::Vec2 at = creepPosition(i);
            for (auto [offset, half] : {std::pair{engine::Vec2(0, 0), engine::Vec2(16, 16)},
                                        std::pair{engine::Vec2(0, 22), engine::Vec2(16, 2)},
                                        std::pair{engine::Vec2(0, 22), engine::Vec2(12, 2)},
                                        std::pair{engine::Vec2(0, 8), engine::Vec2(8, 8)}})
            {
                centres.push_back(at + offset);
                halves.push_back(half);
            }
        }
        return td::bench::PlainQuads(centres, halves, kWidth, kHeight);
    }();
    return p;
}

void setUpPlain()
{
    plain();
}

void BM_PlainQuads(benchmark::State& state)
{
    for (auto _ : state)
    {
        plain().build();
        plain().draw(world().target->framebuffer());
        glFinish();
    }
}

void BM_PlainQuadsBuild(benchmark::State& state)
{
    for (auto _ : state)
    {
        plain().build();
        benchmark::DoNotOptimize(plain().vertices().data());
    }
}

BENCHMARK(BM_DrawCreeps)->ArgName("sheets")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BuildCreeps)->ArgName("sheets")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainQuads)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PlainQuadsBuild)->Unit(benchmark::kMicrosecond);

}  // namespace

// With TD_BENCH_FRAMES=folder, each case's frame is written there as a PNG, to look at.
void saveFrames()
{
    const char* folder = std::getenv("TD_BENCH_FRAMES");
    if (!folder)
        return;
    World& w = world();
    for (int i = 0; i < 3; ++i)
    {
        w.backend->getRenderer()->drawFrame(w.scenes[i].get(), layout(true), w.target->framebuffer());
        engine::FrameImage image;
        image.width = kWidth;
        image.height = kHeight;
        image.rgba = w.target->read();
        image.savePng(std::string(folder) + "/creeps_sheets" + std::to_string(i) + ".png");
    }
}

int main(int argc, char** argv)
{
    if (!setUp())
    {
        std::fprintf(stderr, "bench_draw: no off-screen GL context; nothing measured\n");
        return 0;
    }
    saveFrames();
    setUpPlain();
    return td::bench::runWithRatios(
        argc, argv,
        {
            {"frame, one sheet / plain quads", "BM_DrawCreeps/sheets:0/real_time", "BM_PlainQuads/real_time", 0},
            {"frame, two sheets in scene order / plain quads", "BM_DrawCreeps/sheets:1/real_time",
             "BM_PlainQuads/real_time", 0},
            {"frame, two sheets, bars raised / plain quads", "BM_DrawCreeps/sheets:2/real_time",
             "BM_PlainQuads/real_time", 0},
            {"our CPU per frame, one sheet / plain build", "BM_BuildCreeps/sheets:0", "BM_PlainQuadsBuild", 0},
            {"our CPU per frame, two sheets / plain build", "BM_BuildCreeps/sheets:1", "BM_PlainQuadsBuild", 0},
        });
}
