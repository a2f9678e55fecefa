#pragma once
// Runs actions on their targets once per frame (scheduled with the highest update priority).
#include <map>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine
{
class Action;
class Node;

class ActionManager
{
public:
    ActionManager();
    ~ActionManager();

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
    struct TargetActions
    {
        RefPtr<Node> target;
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
    };
    std::map<const Node*, TargetActions> _targets;
    bool _updating = false;
};

}  // namespace engine
