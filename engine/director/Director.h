#pragma once
// The scene director: owns the scheduler, action manager and event dispatcher, the scene stack, the
// view and the frame loop. One per process; tests reset it with resetInstance().
//
// Frame order (mainLoop): poll input, scheduler update (actions included), switch to a pending
// scene, render, drain the autorelease pool. Scene changes requested during a frame take effect at
// the switch point of that frame, never in the middle of a callback.
//
// Time: a frame of a real-time run (a window) steps the time that really passed since the previous
// frame, read from the clock and capped (getMaxFrameTime), so a slow machine plays animations at
// their speed and a stall is not a jump. Tests, headless runs and simulations step fixed times.
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"

namespace engine
{
class Scene;
class Scheduler;
class ActionManager;
class EventDispatcher;
class View;
class Backend;

class Director
{
public:
    // The director; made by the first call, null once Shutdown has begun (nothing is made then).
    static Director* getInstance();
    // Destroys the director with its scenes, timers, actions and listeners; the next getInstance()
    // makes a fresh one.
    static void resetInstance();
    // The running scene leaves and is cleaned up and the scene stack is emptied; the director stays.
    void endScenes();
    ~Director();

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }

    // --- scenes ------------------------------------------------------------------------------------
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    // The scene on screen (after the switch point of the frame that set it).
    Scene* getRunningScene() const { return _runningScene.get(); }
    size_t getSceneCount() const { return _scenes.size(); }

    // --- view --------------------------------------------------------------------------------------
    void setView(std::unique_ptr<View> view);
    View* getOpenGLView() const { return _view.get(); }
    void setBackend(std::unique_ptr<Backend> backend);
    Backend* getBackend() const { return _backend.get(); }
    // The design size (zero without a view).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // --- frame loop --------------------------------------------------------------------------------
    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    void setDisplayStats(bool on) { _displayStats = on; }
    bool isDisplayStats() const { return _displayStats; }
    // Background stops the loop: mainLoop then only drains nothing and draws nothing.
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }
    // Game time stops (input and drawing go on).
    void pause() { _paused = true; }
    void resume() { _paused = false; }
    bool isPaused() const { return _paused; }
    // One frame of dt seconds.
    void mainLoop(float dt);
    // One frame of the time the clock says has passed since the previous such frame (capped); the first
    // after a start or a return from the background steps one animation interval.
    void mainLoopRealTime();
    // Frames until the backend reports quit or `maxFrames` (0: no limit) have run. With `realTime` each
    // frame is mainLoopRealTime() and the loop sleeps to keep the animation interval; without, each
    // steps exactly the animation interval.
    void run(long maxFrames, bool realTime);
    // Seconds on a monotonic clock; tests give their own. Null restores the steady clock.
    using Clock = std::function<double()>;
    void setClock(Clock clock);
    // The most time one frame steps (default 0.1 s).
    void setMaxFrameTime(double seconds) { _maxFrameTime = seconds; }
    double getMaxFrameTime() const { return _maxFrameTime; }
    unsigned long getTotalFrames() const { return _totalFrames; }
    float getDeltaTime() const { return _deltaTime; }
    // Ends the run loop after the current frame.
    void end() { _ending = true; }

private:
    Director();
    void setNextScene();

    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    std::unique_ptr<View> _view;
    std::unique_ptr<Backend> _backend;
    std::vector<RefPtr<Scene>> _scenes;
    RefPtr<Scene> _runningScene;
    RefPtr<Scene> _nextScene;
    bool _sendCleanupToScene = false;
    double _animationInterval = 1.0 / 60.0;
    bool _displayStats = false;
    bool _animating = true;
    bool _paused = false;
    bool _ending = false;
    unsigned long _totalFrames = 0;
    float _deltaTime = 0.f;
    Clock _clock;
    double _maxFrameTime = 0.1;
    double _lastFrameTime = -1.0;  // < 0: no real-time frame since the start or the background
};

}  // namespace engine
