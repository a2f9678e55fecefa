/*
 * Steps the actions of each unpaused target once per update and stops those that finish. A target
 * with actions has one pool entry, linked into a list in the order the entries were made, and the
 * node stores its slot number. Removing an action leaves a null hole and notes the slot in _holed;
 * compactPending erases the holes once no pass runs and releases entries left empty. Stopping an
 * action can call back into the manager, so holes are made and noted before stop is called.
 */
#include "engine/action/ActionManager.h"

#include <algorithm>
#include <utility>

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

// The slot stored in the node counts only if that entry still holds this node; kNone fails the
// size test.
uint32_t ActionManager::findSlot(const Node* target) const
{
    if (!target)
        return kNone;
    uint32_t slot = target->_actionSlot;
    return slot < _entries.size() && _entries[slot].target.get() == target ? slot : kNone;
}

ActionManager::Entry* ActionManager::findEntry(const Node* target)
{
    uint32_t slot = findSlot(target);
    return slot == kNone ? nullptr : &_entries[slot];
}

const ActionManager::Entry* ActionManager::findEntry(const Node* target) const
{
    uint32_t slot = findSlot(target);
    return slot == kNone ? nullptr : &_entries[slot];
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    TD_ASSERT(action != nullptr);
    TD_ASSERT(target != nullptr);
    uint32_t slot = findSlot(target);
    // The paused argument matters only for a target without an entry; one that has an entry keeps
    // its present pause state.
    if (slot == kNone)
    {
        slot = _entries.acquire();
        Entry& entry = _entries[slot];
        entry.target = target;
        entry.paused = paused;
        entry.prev = _tail;
        entry.next = kNone;
        (_tail == kNone ? _head : _entries[_tail].next) = slot;
        _tail = slot;
        target->_actionSlot = slot;
    }
    Entry& entry = _entries[slot];
    TD_ASSERT(std::find(entry.actions.begin(), entry.actions.end(), action) == entry.actions.end());
    entry.actions.emplace_back(action);
    // Started last, when the list already holds it, so a start that calls back into the manager
    // can find it.
    action->startWithTarget(target);
}

// Empties the place before stopping, so a stop that comes back here cannot find the action again;
// keep holds it alive until stop returns.
void ActionManager::drop(uint32_t slot, RefPtr<Action>& held)
{
    RefPtr<Action> keep = std::move(held);
    held.reset();
    Entry& entry = _entries[slot];
    if (!entry.holes)
    {
        entry.holes = true;
        _holed.push_back(slot);
    }
    keep->stop();
}

void ActionManager::removeAction(Action* action)
{
    if (!action)
        return;
    // A running action's original target is the node it was added to.
    uint32_t slot = findSlot(action->getOriginalTarget());
    if (slot == kNone)
        return;
    for (auto& held : _entries[slot].actions)
    {
        if (held.get() == action)
        {
            drop(slot, held);
            // The stop may have changed or compacted the list, so the walk must end here.
            break;
        }
    }
    compactPending();
}

// Removes only the earliest added match, and returns at once because the removal may compact the
// list being walked.
void ActionManager::removeActionByTag(int tag, Node* target)
{
    TD_ASSERT(tag != Action::INVALID_TAG);
    if (Entry* entry = findEntry(target))
        for (auto& held : entry->actions)
            if (held && held->getTag() == tag)
                return removeAction(held.get());
}

void ActionManager::removeAllActionsByTag(int tag, Node* target)
{
    TD_ASSERT(tag != Action::INVALID_TAG);
    Entry* entry = findEntry(target);
    if (!entry)
        return;
    std::vector<Action*> tagged;
    for (auto& held : entry->actions)
        if (held && held->getTag() == tag)
            tagged.push_back(held.get());
    for (Action* action : tagged)
        removeAction(action);
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    uint32_t slot = findSlot(target);
    if (slot == kNone)
        return;
    // Stopped after all are out: a stop may start or remove actions of the same target.
    std::vector<RefPtr<Action>> actions;
    for (auto& held : _entries[slot].actions)
        if (held)
            actions.push_back(std::move(held));
    if (!_entries[slot].holes)
    {
        _entries[slot].holes = true;
        _holed.push_back(slot);
    }
    // An action started by one of these stops joins the entry, not this local list, so it is not
    // stopped here.
    for (auto& action : actions)
        action->stop();
    compactPending();
}

void ActionManager::removeAllActions()
{
    // Copied out first, since removing a target's actions can release its entry and break the
    // links being followed.
    std::vector<Node*> targets;
    for (uint32_t slot = _head; slot != kNone; slot = _entries[slot].next)
        targets.push_back(_entries[slot].target.get());
    for (Node* target : targets)
        removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    if (const Entry* entry = findEntry(target))
        for (auto& held : entry->actions)
            if (held && held->getTag() == tag)
                return held.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    const Entry* entry = findEntry(target);
    if (!entry)
        return 0;
    return std::count_if(entry->actions.begin(), entry->actions.end(), [](const auto& a) { return a != nullptr; });
}

// Without an entry nothing is remembered; addAction is told the pause state when it makes one.
void ActionManager::pauseTarget(Node* target)
{
    if (Entry* entry = findEntry(target))
        entry->paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    if (Entry* entry = findEntry(target))
        entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    const Entry* entry = findEntry(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt)
{
    // While this is set, emptied entries stay linked, so the next link read after a step still
    // holds.
    _updating = true;
    // Targets that get their first action during this pass start next frame.
    uint32_t last = _tail;
    for (uint32_t slot = _head; slot != kNone; slot = _entries[slot].next)
    {
        if (!_entries[slot].paused)
            stepTarget(slot, dt);
        if (slot == last)
            break;
    }
    _updating = false;
    compactPending();
}

void ActionManager::stepTarget(uint32_t slot, float dt)
{
    Entry& entry = _entries[slot];
    // Actions added during this pass wait for the next frame.
    size_t count = entry.actions.size();
    // Goes by index since a step may add actions and move the list. The pause is tested each time,
    // so an action can hold back those after it.
    for (size_t i = 0; i < count && i < entry.actions.size() && !entry.paused; ++i)
    {
        RefPtr<Action> action = entry.actions[i];
        if (!action)
            continue;
        action->step(dt);
        // The step may have removed the action, which was then already stopped.
        if (i < entry.actions.size() && entry.actions[i] == action && action->isDone())
            drop(slot, entry.actions[i]);
    }
}

void ActionManager::compactPending()
{
    if (_updating)
        return;
    for (uint32_t slot : std::exchange(_holed, {}))
        compact(slot);
}

void ActionManager::compact(uint32_t slot)
{
    Entry& entry = _entries[slot];
    entry.holes = false;
    entry.actions.eraseIf([](const RefPtr<Action>& action) { return !action; });
    if (entry.actions.empty())
        release(slot);
}

void ActionManager::release(uint32_t slot)
{
    // A neighbour of kNone means this entry was first or last, so _head or _tail moves instead of
    // a link.
    Entry& entry = _entries[slot];
    (entry.prev == kNone ? _head : _entries[entry.prev].next) = entry.next;
    (entry.next == kNone ? _tail : _entries[entry.next].prev) = entry.prev;
    // The target may be owned by nobody else, and this may run inside one of its own methods:
    // its release waits for the end of the frame.
    RefPtr<Node> target = std::move(entry.target);
    target->_actionSlot = kNone;
    _entries.release(slot);
    // This extra reference is the one autorelease gives back later; the local one ends with this
    // function.
    target->retain();
    target->autorelease();
}

}  // namespace engine
