// bench_battle_frame: the busiest battle frame the campaign makes, drawn off screen at 1366 x 768
// through the real scenes: the proving ground launched from the loading scene, a tower on every place,
// and the worst wave of each of the three campaign levels walking its roads at once, with shells in
// the air and bursts on the ground. "own_cpu" walks the scene and batches its geometry without
// drawing: the CPU of our own code per frame. "frame" draws it and waits for the GPU. Counters: draw
// calls, quads, GL calls and texture binds per frame, for the whole frame and for the battlefield
// without the interface. Goals: at most 4 ms of our own CPU per frame, at most 30 draw calls for the
// battlefield. The floor: the same number of quads made in one loop and drawn in one call.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "bench/support/PlainQuads.h"
#include "bench/support/RatioReport.h"
#include "engine/base/Log.h"
#include "engine/desktop/DesktopBackend.h"
#include "engine/desktop/FrameCapture.h"
#include "engine/desktop/FrameImage.h"
#include "engine/director/Director.h"
#include "engine/director/Shutdown.h"
#include "engine/director/View.h"
#include "engine/files/FileUtils.h"
#include "engine/texture/TextureCache.h"
#include "game/LevelParams.h"
#include "game/gameboard.h"
#include "ml/loadxml/XmlDocument.h"
#include "scenes/gamegs/GameInterface.h"
#include "scenes/gamegs/GameLayer.h"
#include "scenes/gamegs/GameScene.h"
#include "scenes/gamegs/LoadLevelScene.h"
#include "scenes/gamegs/ScoreNode.h"
#include "support/ScoreCounter.h"

namespace
{
using engine::GLRenderer;

// The proving ground: every enemy kind, two roads and a sky route.
const int kBattlefieldLevel = 3;
const int kCampaignLevels = 3;
const int kWidth = 1366;
const int kHeight = 768;
// Frames the battle runs after the creeps are placed: the towers find them and fire.
const int kWarmFrames = 90;

struct World
{
    engine::DesktopBackend* backend = nullptr;
    GameScene* scene = nullptr;
    std::unique_ptr<engine::FrameCapture> target;
    std::unique_ptr<td::bench::PlainQuads> floor;
    int creeps = 0;
};

World& world()
{
    static World w;
    return w;
}

void frame()
{
    engine::TextureCache::getInstance()->waitForLoader();
    engine::Director::getInstance()->mainLoop(1.f / 60.f);
}

bool launch()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::setLogSink([](const std::string&) {});
    char folder[] = "/tmp/td_bench_battle_XXXXXX";
    if (!mkdtemp(folder))
        return false;
    engine::FileUtils::getInstance()->setWritablePath(std::string(folder) + "/");
    auto backend = std::make_unique<engine::DesktopBackend>();
    if (!backend->open(engine::Size(kWidth, kHeight), false, true))
        return false;
    world().backend = backend.get();
    engine::Director::getInstance()->setBackend(std::move(backend));
    static AppDelegate app;
    app.setRandomSeed(1);
    app.setResourceRoot(std::string(TD_RESOURCES) + "/");
    if (!app.applicationDidFinishLaunching())
        return false;
    frame();
    ScoreCounter::shared().setMoney(kMoneyFuel, 10, true);
    engine::Director::getInstance()->pushScene(LoadLevelScene::create(kBattlefieldLevel, GameMode::normal, false).ptr());
    for (int i = 0; i < 600 && !world().scene; ++i)
    {
        frame();
        world().scene = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    }
    return world().scene != nullptr;
}

// The names of the largest wave of the level's normal waves.
std::vector<std::string> worstWave(int level)
{
    pugi::xml_document doc;
    std::vector<std::string> worst;
    if (!xmlLoader::loadDocument(doc, LevelParams::mapFileForLevel(level)))
        return worst;
    for (pugi::xml_node wave : xmlLoader::rootElement(doc).child("waves").children("wave"))
    {
        std::vector<std::string> names;
        const std::string byDefault = wave.attribute("defaultname").as_string("");
        for (pugi::xml_node creep : wave.children())
            names.push_back(creep.attribute("name").as_string(byDefault.c_str()));
        for (int i = static_cast<int>(names.size()); i < wave.attribute("count").as_int(0); ++i)
            names.push_back(byDefault);
        if (names.size() > worst.size())
            worst = names;
    }
    return worst;
}

void populate()
{
    GameBoard* board = world().scene->getGameLayer()->getGameBoard();
    const char* towers[] = {"machinegun", "cannon", "tesla"};
    int built = 0;
    const std::vector<IntrusivePtr<TowerPlace>> places = world().scene->getGameLayer()->getTowerPlaces();
    for (const IntrusivePtr<TowerPlace>& place : places)
    {
        if (!place->getActive())
            place->setActive(true);
        if (Unit* tower = board->createTower(towers[built++ % 3], place.ptr(), false))
            board->upgradeTower(tower, true, false);
    }
    const std::vector<TripleRoute>& routes = board->getCreepsRoutes();
    int spawned = 0;
    for (int level = 0; level < kCampaignLevels; ++level)
        for (const std::string& name : worstWave(level))
        {
            const TripleRoute& route = routes[static_cast<size_t>(spawned) % routes.size()];
            const std::vector<engine::Point>& lane = spawned % 3 == 0 ? route.main : spawned % 3 == 1 ? route.left : route.right;
            // Spread along the lane's first two thirds, so that most are on screen and in reach.
            const size_t at = 1 + static_cast<size_t>(spawned * 7) % std::max<size_t>(1, lane.size() * 2 / 3);
            std::vector<engine::Point> rest(lane.begin() + static_cast<long>(std::min(at, lane.size() - 1)), lane.end());
            if (board->createCreep(name, rest, rest.front()))
                ++spawned;
        }
    world().creeps = spawned;
    // Shots on their way, bursts, creeps in their walk cycle.
    for (int i = 0; i < kWarmFrames; ++i)
        frame();
}

GLRenderer::Layout layout(bool draws)
{
    const engine::View* view = engine::Director::getInstance()->getOpenGLView();
    GLRenderer::Layout frame;
    frame.frameWidth = kWidth;
    frame.frameHeight = kHeight;
    // An empty viewport: everything is walked and batched, nothing is drawn.
    frame.viewport = draws ? view->getViewportRect() : engine::Rect();
    frame.design = view->getDesignResolutionSize();
    return frame;
}

void count(benchmark::State& state)
{
    const GLRenderer::FrameStats& stats = world().backend->getRenderer()->getFrameStats();
    state.counters["draws"] = stats.drawCalls;
    state.counters["quads"] = stats.quads;
    state.counters["gl_calls"] = stats.glCalls;
    state.counters["tex_binds"] = stats.textureBinds;
    state.counters["creeps"] = world().creeps;
}

void showInterface(bool on)
{
    world().scene->getGameLayer()->getInterface()->setVisible(on);
    if (engine::Node* score = world().scene->getScoreNode())
        score->setVisible(on);
}

void drawBattle(benchmark::State& state, bool withInterface, bool draws)
{
    showInterface(withInterface);
    GLRenderer* renderer = world().backend->getRenderer();
    for (auto _ : state)
    {
        renderer->drawFrame(world().scene, layout(draws), world().target->framebuffer());
        if (draws)
            glFinish();
    }
    count(state);
    showInterface(true);
}

void BM_BattleFrame(benchmark::State& state)
{
    drawBattle(state, true, true);
}

void BM_BattleOwnCpu(benchmark::State& state)
{
    drawBattle(state, true, false);
}

void BM_BattlefieldFrame(benchmark::State& state)
{
    drawBattle(state, false, true);
}

void BM_PlainQuads(benchmark::State& state)
{
    for (auto _ : state)
    {
        world().floor->build();
        world().floor->draw(world().target->framebuffer());
        glFinish();
    }
    state.counters["quads"] = static_cast<double>(world().floor->size());
}

void BM_PlainQuadsBuild(benchmark::State& state)
{
    for (auto _ : state)
    {
        world().floor->build();
        benchmark::DoNotOptimize(world().floor->vertices().data());
    }
}

BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BattleOwnCpu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattlefieldFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainQuads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainQuadsBuild)->Unit(benchmark::kMillisecond);

// The floor's quads: as many as the battle frame draws, spread over the frame, 48 x 48 each.
void makeFloor()
{
    GLRenderer* renderer = world().backend->getRenderer();
    renderer->drawFrame(world().scene, layout(true), world().target->framebuffer());
    const int quads = renderer->getFrameStats().quads;
    std::vector<engine::Vec2> centres, halves;
    for (int i = 0; i < quads; ++i)
    {
        centres.emplace_back(static_cast<float>((i * 37) % kWidth), static_cast<float>((i * 53) % kHeight));
        halves.emplace_back(24.f, 24.f);
    }
    world().floor = std::make_unique<td::bench::PlainQuads>(centres, halves, kWidth, kHeight);
}

// With TD_BENCH_FRAMES=folder, the battle frame is written there as a PNG, to look at.
void saveFrame()
{
    const char* folder = std::getenv("TD_BENCH_FRAMES");
    if (!folder)
        return;
    engine::FrameImage image = world().backend->captureFrame(world().scene);
    image.savePng(std::string(folder) + "/battle_busy.png");
}

}  // namespace

int main(int argc, char** argv)
{
    if (!launch())
    {
        std::fprintf(stderr, "bench_battle_frame: no off-screen GL context, or the battle did not start\n");
        return 0;
    }
    populate();
    world().target = std::make_unique<engine::FrameCapture>(kWidth, kHeight);
    makeFloor();
    saveFrame();
    const int result = td::bench::runWithRatios(
        argc, argv,
        {
            {"frame / plain quads", "BM_BattleFrame/real_time", "BM_PlainQuads/real_time", 0},
            {"our CPU per frame / plain build", "BM_BattleOwnCpu", "BM_PlainQuadsBuild", 0},
        },
        [](const td::bench::RatioReport& report) {
            const double cpu = report.nanoseconds("BM_BattleOwnCpu") / 1e6;
            const double draws = report.counter("BM_BattlefieldFrame/real_time", "draws");
            std::printf("our CPU per frame: %.2f ms (goal <= 4 ms)\n", cpu);
            std::printf("draw calls: %.0f the battlefield (goal <= 30), %.0f with the interface\n", draws,
                        report.counter("BM_BattleFrame/real_time", "draws"));
        });
    // The services go in their order, before the statics: the record outlives what writes into it.
    world().floor.reset();
    world().target.reset();
    engine::Shutdown::run();
    return result;
}
