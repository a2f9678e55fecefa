// The title screen's frame cost, drawn off screen at 1366 x 768: the bare title, and the title with a
// window open over it (blurred and dimmed). A frame is the director's step and the GPU finishing it.
// Goal: a window open costs at most 1.2 times the bare title (the "vs_bare" counter; the bare case runs
// first and is the reference). "draw_calls" and "quads" count the last frame's work, which a busy machine
// does not blur.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "engine/desktop/DesktopBackend.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "ml/SmartScene.h"
#include "scenes/MainGS.h"

namespace
{

double g_bareSeconds = 0.0;

// The game launched once for the whole program, as the executable launches it.
MainGS* title()
{
    static MainGS* launched = []() -> MainGS*
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        char folder[] = "/tmp/td_bench_title_XXXXXX";
        if (!mkdtemp(folder))
            return nullptr;
        engine::FileUtils::getInstance()->setWritablePath(std::string(folder) + "/");
        auto backend = std::make_unique<engine::DesktopBackend>();
        if (!backend->open(engine::Size(1366, 768), false, true))
            return nullptr;
        engine::Director::getInstance()->setBackend(std::move(backend));
        static AppDelegate app;
        app.setRandomSeed(1);
        app.setResourceRoot(std::string(TD_RESOURCES) + "/");
        if (!app.applicationDidFinishLaunching())
            return nullptr;
        engine::Director::getInstance()->mainLoop(1.f / 60.f);
        auto* scene = dynamic_cast<SmartScene*>(engine::Director::getInstance()->getRunningScene());
        return scene ? dynamic_cast<MainGS*>(scene->getMainLayer()) : nullptr;
    }();
    return launched;
}

void frame()
{
    engine::Director::getInstance()->mainLoop(1.f / 60.f);
    glFinish();
}

// Long enough for the title's fly-in, and for a window to pop in and its blur to settle.
void settle()
{
    for (int i = 0; i < 90; ++i)
        frame();
}

// Opens a window with `open` (nothing for the bare title), lets it pop in and the blur settle,
// measures frames, then closes every window again.
void titleFrame(benchmark::State& state, void (MainGS::*open)())
{
    MainGS* layer = title();
    if (!layer)
    {
        state.SkipWithError("no off-screen display, or the title did not start");
        return;
    }
    if (open)
        (layer->*open)();
    settle();
    double seconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double perFrame = seconds / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["ms_per_frame"] = perFrame * 1000.0;
    // What the frame asks of the GPU, steady however busy the machine is.
    if (auto* desktop = dynamic_cast<engine::DesktopBackend*>(engine::Director::getInstance()->getBackend()))
    {
        state.counters["draw_calls"] = desktop->getFrameStats().drawCalls;
        state.counters["quads"] = desktop->getFrameStats().quads;
    }
    if (!open)
        g_bareSeconds = perFrame;
    else if (g_bareSeconds > 0.0)
        state.counters["vs_bare"] = perFrame / g_bareSeconds;
    SmartScene* scene = layer->getSmartScene();
    while (scene && scene->getLevelsCount() > 1)
        scene->getLevel(scene->getLevelsCount() - 1).back()->removeFromParent();
    settle();
}

void BM_TitleBare(benchmark::State& state)
{
    titleFrame(state, nullptr);
}

void BM_TitleWithQuitQuestion(benchmark::State& state)
{
    titleFrame(state, &MainGS::askQuit);
}

void BM_TitleWithSettings(benchmark::State& state)
{
    titleFrame(state, &MainGS::openSettings);
}

void BM_TitleWithLevelList(benchmark::State& state)
{
    titleFrame(state, &MainGS::openLevels);
}

}  // namespace

BENCHMARK(BM_TitleBare)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_TitleWithQuitQuestion)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_TitleWithSettings)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_TitleWithLevelList)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK_MAIN();
