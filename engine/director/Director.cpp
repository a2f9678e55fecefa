/*
 * Runs the frames and funnels scene changes through one switch point. The scene calls edit the
 * stack and leave their target in _nextScene; mainLoop() then has setNextScene() run the exit,
 * cleanup and enter callbacks. run() repeats frames until the frame limit, a quit from the
 * backend, or end(), which popping the last scene also calls.
 */
#include "engine/director/Director.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <thread>

#include "engine/action/ActionManager.h"
#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/HeadlessBackend.h"
#include "engine/director/Shutdown.h"
#include "engine/director/View.h"
#include "engine/event/EventDispatcher.h"
#include "engine/node/Scene.h"
#include "engine/scheduler/Scheduler.h"

namespace engine
{

static Director* g_director = nullptr;
// Set while the destructor frees the services, so objects dying then get null instead of a
// half-destroyed director.
static bool g_tearingDown = false;

Director* Director::getInstance()
{
    if (g_tearingDown)
        return nullptr;
    if (!g_director && !Shutdown::isClosed())
        g_director = new Director();
    return g_director;
}

void Director::resetInstance()
{
    if (!g_director)
        return;
    // The pointer is cleared only after the delete, so the exit callbacks run by the destructor
    // can still reach this director.
    delete g_director;
    g_director = nullptr;
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()),
      _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>()),
      _backend(std::make_unique<HeadlessBackend>())
{
    setClock(nullptr);
    ActionManager* actions = _actionManager.get();
    // The callback holds a bare pointer to the action manager, so the destructor must unschedule
    // it before freeing the manager.
    _scheduler->scheduleUpdate([actions](float dt) { actions->update(dt); }, actions, INT_MIN, false);
}

Director::~Director()
{
    // Scenes leave while the services still exist; then nodes that die later find no director.
    endScenes();
    _actionManager->removeAllActions();
    AutoreleasePool::shared().clear();
    g_tearingDown = true;
    _scheduler->unscheduleAll();
    _actionManager.reset();
    AutoreleasePool::shared().clear();
    _eventDispatcher.reset();
    _scheduler.reset();
    g_tearingDown = false;
}

void Director::endScenes()
{
    if (_runningScene)
    {
        // Keeps the scene alive through both callbacks, whatever they do to the director's own
        // references.
        RefPtr<Scene> running = _runningScene;
        running->onExit();
        running->cleanup();
    }
    _nextScene.reset();
    _runningScene.reset();
    _scenes.clear();
}

void Director::runWithScene(Scene* scene)
{
    TD_ASSERT(scene != nullptr);
    TD_ASSERT(_runningScene == nullptr && _scenes.empty());
    pushScene(scene);
}

void Director::pushScene(Scene* scene)
{
    TD_ASSERT(scene != nullptr);
    // The covered scene stays on the stack to be returned to, so it exits without cleanup.
    _sendCleanupToScene = false;
    _scenes.emplace_back(scene);
    _nextScene = scene;
}

void Director::replaceScene(Scene* scene)
{
    TD_ASSERT(scene != nullptr);
    if (_scenes.empty())
    {
        pushScene(scene);
        return;
    }
    _sendCleanupToScene = true;
    // The old scene loses its place on the stack at once, but _runningScene holds it until the
    // switch.
    _scenes.back() = scene;
    _nextScene = scene;
}

void Director::popScene()
{
    if (_scenes.empty())
        return;
    _scenes.pop_back();
    if (_scenes.empty())
    {
        end();
        return;
    }
    _sendCleanupToScene = true;
    _nextScene = _scenes.back();
}

void Director::popToRootScene()
{
    if (_scenes.size() <= 1)
        return;
    _scenes.resize(1);
    _sendCleanupToScene = true;
    _nextScene = _scenes.back();
}

void Director::setNextScene()
{
    // Taken out before the callbacks run, so a scene change they request stays pending for the
    // next frame.
    RefPtr<Scene> next = std::move(_nextScene);
    // A push and a pop within one frame end up back at the running scene, and no callbacks run.
    if (_runningScene == next)
        return;
    if (_runningScene)
    {
        _runningScene->onExit();
        if (_sendCleanupToScene)
            _runningScene->cleanup();
    }
    _runningScene = next;
    if (_runningScene)
    {
        _runningScene->onEnter();
        _runningScene->onEnterTransitionDidFinish();
    }
}

void Director::setView(std::unique_ptr<View> view)
{
    _view = std::move(view);
}

void Director::setBackend(std::unique_ptr<Backend> backend)
{
    // Null falls back to the headless backend, as the frame loop uses _backend without checking
    // it.
    _backend = backend ? std::move(backend) : std::make_unique<HeadlessBackend>();
}

Size Director::getWinSize() const
{
    return _view ? _view->getDesignResolutionSize() : Size();
}

Size Director::getVisibleSize() const
{
    return _view ? _view->getVisibleSize() : Size();
}

Vec2 Director::getVisibleOrigin() const
{
    return _view ? _view->getVisibleOrigin() : Vec2();
}

void Director::mainLoop(float dt)
{
    if (!_animating)
        return;
    // A quit only marks the end; this frame still runs to completion.
    if (!_backend->pollEvents())
        _ending = true;
    _deltaTime = dt;
    if (!_paused)
        _scheduler->update(dt);
    if (_nextScene)
        setNextScene();
    _backend->render(_runningScene.get(), _displayStats);
    ++_totalFrames;
    AutoreleasePool::shared().clear();
}

void Director::setClock(Clock clock)
{
    if (!clock)
        clock = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
    _clock = std::move(clock);
    // Readings of two different clocks cannot be compared, so the next frame steps one interval.
    _lastFrameTime = -1.0;
}

void Director::mainLoopRealTime()
{
    double now = _clock();
    // With the default cap a stall of 0.5 s steps 0.1 s, and a clock that goes backwards steps 0.
    double dt = _lastFrameTime < 0.0 ? _animationInterval : std::clamp(now - _lastFrameTime, 0.0, _maxFrameTime);
    _lastFrameTime = now;
    mainLoop(static_cast<float>(dt));
}

void Director::run(long maxFrames, bool realTime)
{
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    _lastFrameTime = -1.0;
    for (long frame = 0; !_ending && (maxFrames <= 0 || frame < maxFrames); ++frame)
    {
        if (!_animating)
        {
            // Hidden: keep polling so the platform can bring us back, but run no game time.
            if (!_backend->pollEvents())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            next = Clock::now();
            // Time spent hidden must not count as the next frame's step.
            _lastFrameTime = -1.0;
            continue;
        }
        if (!realTime)
        {
            mainLoop(static_cast<float>(_animationInterval));
            continue;
        }
        mainLoopRealTime();
        // Deadlines advance by whole intervals, so a slightly late wake-up is made up by the next
        // sleep. Once a deadline has passed, pacing restarts from now instead of rushing frames to
        // catch up.
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(_animationInterval));
        auto now = Clock::now();
        if (next > now)
            std::this_thread::sleep_until(next);
        else
            next = now;
    }
    // A later run starts afresh; an end() asked for before this run ended it at once.
    _ending = false;
}

}  // namespace engine
