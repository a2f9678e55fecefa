#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/base/Assert.h"
#include "engine/node/Node.h"

namespace engine
{

ActionManager::ActionManager() = default;

ActionManager::~ActionManager()
{
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    TD_ASSERT(action != nullptr);
    TD_ASSERT(target != nullptr);
    auto [it, inserted] = _targets.try_emplace(target);
    TargetActions& entry = it->second;
    if (inserted)
    {
        entry.target = target;
        entry.paused = paused;
    }
    TD_ASSERT(std::find(entry.actions.begin(), entry.actions.end(), action) == entry.actions.end());
    entry.actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action)
{
    if (!action)
        return;
    for (auto& [target, entry] : _targets)
    {
        for (auto& held : entry.actions)
        {
            if (held.get() == action)
            {
                RefPtr<Action> keep = held;
                held.reset();
                keep->stop();
                break;
            }
        }
    }
    if (!_updating)
        update(-1.f);
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    TD_ASSERT(tag != Action::INVALID_TAG);
    auto it = _targets.find(target);
    if (it == _targets.end())
        return;
    for (auto& held : it->second.actions)
    {
        if (held && held->getTag() == tag)
        {
            removeAction(held.get());
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target)
{
    TD_ASSERT(tag != Action::INVALID_TAG);
    auto it = _targets.find(target);
    if (it == _targets.end())
        return;
    std::vector<Action*> tagged;
    for (auto& held : it->second.actions)
        if (held && held->getTag() == tag)
            tagged.push_back(held.get());
    for (Action* action : tagged)
        removeAction(action);
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    auto it = _targets.find(target);
    if (it == _targets.end())
        return;
    std::vector<RefPtr<Action>> actions;
    for (auto& held : it->second.actions)
        if (held)
            actions.push_back(std::move(held));
    for (auto& action : actions)
        action->stop();
    if (!_updating)
        update(-1.f);
}

void ActionManager::removeAllActions()
{
    std::vector<Node*> targets;
    for (auto& [target, entry] : _targets)
        targets.push_back(entry.target.get());
    for (Node* target : targets)
        removeAllActionsFromTarget(target);
    if (!_updating)
        _targets.clear();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    auto it = _targets.find(target);
    if (it == _targets.end())
        return nullptr;
    for (auto& held : it->second.actions)
        if (held && held->getTag() == tag)
            return held.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    auto it = _targets.find(target);
    if (it == _targets.end())
        return 0;
    return std::count_if(it->second.actions.begin(), it->second.actions.end(),
                         [](const auto& a) { return a != nullptr; });
}

void ActionManager::pauseTarget(Node* target)
{
    auto it = _targets.find(target);
    if (it != _targets.end())
        it->second.paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    auto it = _targets.find(target);
    if (it != _targets.end())
        it->second.paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    auto it = _targets.find(target);
    return it != _targets.end() && it->second.paused;
}

// dt < 0 only compacts: stopped actions and empty targets are dropped.
void ActionManager::update(float dt)
{
    if (dt >= 0.f)
    {
        _updating = true;
        std::vector<const Node*> keys;
        keys.reserve(_targets.size());
        for (auto& [target, entry] : _targets)
            keys.push_back(target);
        for (const Node* key : keys)
        {
            auto it = _targets.find(key);
            if (it == _targets.end() || it->second.paused)
                continue;
            // Actions added during this pass wait for the next frame.
            size_t count = it->second.actions.size();
            for (size_t i = 0; i < count; ++i)
            {
                auto found = _targets.find(key);
                if (found == _targets.end() || found->second.paused || i >= found->second.actions.size())
                    break;
                RefPtr<Action> action = found->second.actions[i];
                if (!action)
                    continue;
                action->step(dt);
                auto again = _targets.find(key);
                if (again == _targets.end() || i >= again->second.actions.size())
                    break;
                if (again->second.actions[i] == action && action->isDone())
                {
                    again->second.actions[i].reset();
                    action->stop();
                }
            }
        }
        _updating = false;
    }
    for (auto it = _targets.begin(); it != _targets.end();)
    {
        auto& actions = it->second.actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        if (actions.empty())
        {
            // The target may be owned by nobody else, and this may run inside one of its own methods:
            // its release waits for the end of the frame.
            it->second.target->retain();
            it->second.target->autorelease();
            it = _targets.erase(it);
        }
        else
            ++it;
    }
}

}  // namespace engine
