#pragma once
// Runs actions on their targets once per frame (scheduled with the highest update priority).
// Targets run in the order they got an action while having none; each target's actions in the order
// they were added. A node finds its own entry without a search, so adding, removing, pausing and
// resuming take time independent of how many other targets there are. A node's actions live in one
// manager at a time (the director's).
#include <cstdint>
#include <vector>

#include "engine/base/ChunkedPool.h"
#include "engine/base/RefPtr.h"
#include "engine/base/SmallVector.h"
#include "engine/scheduler/SchedulerTarget.h"

namespace engine
{
class Action;
class Node;

class ActionManager : public SchedulerTarget
{
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Retains and starts the action on target at once; its first step is at the next update.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    // One cache line, the first actions inside it: the frame loop reads nothing else of a target.
    struct alignas(64) Entry
    {
        RefPtr<Node> target;
        // A removed action leaves null until the entry is compacted (after the pass).
        SmallVector<RefPtr<Action>, 2> actions;
        bool paused = false;
        bool holes = false;
        uint32_t prev = kNone;
        uint32_t next = kNone;
    };

    uint32_t findSlot(const Node* target) const;
    Entry* findEntry(const Node* target);
    const Entry* findEntry(const Node* target) const;
    void stepTarget(uint32_t slot, float dt);
    // Drops the action held at `held` (stopping it) and leaves a hole.
    void drop(uint32_t slot, RefPtr<Action>& held);
    void compact(uint32_t slot);
    void compactPending();
    void release(uint32_t slot);

    ChunkedPool<Entry> _entries;  // keep their place while actions run
    uint32_t _head = kNone;
    uint32_t _tail = kNone;
    std::vector<uint32_t> _holed;  // entries to compact once no pass runs
    bool _updating = false;
};

}  // namespace engine
