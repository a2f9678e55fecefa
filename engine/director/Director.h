#pragma once
// The scene director: owns the scheduler, action manager and event dispatcher, the scene stack, the
// view and the frame loop. One per process; tests reset it with resetInstance().
//
// Frame order (mainLoop): poll input, scheduler update (actions included), switch to a pending
// scene, render, drain the autorelease pool. Scene changes requested during a frame take effect at
// the switch point of that frame, never in the middle of a callback.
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
    static Director* getInstance();
    // Destroys the director with its scenes, timers, actions and listeners; the next getInstance()
    // makes a fresh one.
    static void resetInstance();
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
    // Frames until the backend reports quit or `maxFrames` (0: no limit) have run, each of the
    // animation interval; with `realTime` the loop sleeps to keep the interval.
    void run(long maxFrames, bool realTime);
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
};

}  // namespace engine
