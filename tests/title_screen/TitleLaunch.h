#pragma once
// The game launched as the executable launches it (the repository's resources, a scratch writable
// folder, English), with helpers that drive the title screen by injected input: taps at a node's
// place on screen, drags, the back key, frames of 1/60 s.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/director/HeadlessBackend.h"
#include "ml/SmartScene.h"
#include "scenes/MainGS.h"
#include "tests/support/ScratchResources.h"
#include "tests/support/TestSupport.h"

namespace engine
{
class Layer;
class Node;
}  // namespace engine

namespace td::test
{

// No window; input queued with later() is fed in during the next frame's input polling, as a
// platform feeds it.
class QueuedInputBackend : public engine::HeadlessBackend
{
public:
    void later(std::function<void()> input) { _queued.push_back(std::move(input)); }
    bool pollEvents() override;

private:
    std::vector<std::function<void()>> _queued;
};

class TitleLaunch : public EngineTest
{
protected:
    // Frames for a window to pop in or shrink away, and for the list to snap.
    static constexpr int kSettle = 30;

    void SetUp() override;
    void TearDown() override;

    // The launch with `backend` as the director's backend, and frames until the title has flown in and
    // takes input; true when the title scene runs.
    bool launch(std::unique_ptr<engine::Backend> backend);
    // The launch without a window, input through the queue.
    bool launch();
    // The launch and its first frame only: the title is flying in.
    bool start(std::unique_ptr<engine::Backend> backend);
    bool start();
    // Frames until the title takes input (at most a few seconds' worth).
    void waitForTitle();

    SmartScene& scene();
    MainGS& title();
    // The last window of the top level of the stack (the title when no window is open).
    engine::Layer* topWindow();
    template <class T>
    T* topWindowAs()
    {
        return dynamic_cast<T*>(topWindow());
    }

    // The centre of the node's box in the scene (design coordinates).
    static engine::Vec2 centreOf(const engine::Node* node);
    // The point of the node at the fractions (fx, fy) of its box, in the scene.
    static engine::Vec2 pointOf(const engine::Node* node, float fx, float fy);
    // The node's box in the scene.
    static engine::Rect boxOf(const engine::Node* node);
    // A tap at the centre of the node under `root` at `path`, which must exist.
    void tapNode(engine::Node* root, const std::string& path);
    void tapAt(const engine::Vec2& point);
    // A finger drawn from `from` to `to` in `steps` moves.
    void drag(const engine::Vec2& from, const engine::Vec2& to, int steps = 8);
    void pressBack();

    std::string writableDir() const { return _writable->path(); }
    QueuedInputBackend* queuedInput() const { return _queuedInput; }

private:
    void resetServices();

    std::unique_ptr<ScratchResources> _writable;
    QueuedInputBackend* _queuedInput = nullptr;
};

}  // namespace td::test
