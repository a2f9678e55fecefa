/*
 * Keeps listeners in lists keyed by type and event name, and calls them in hearing order when an
 * event arrives. Registration runs through attach and removal through detach; both clear the
 * cached orders, so that ordered builds a new one on the next event. A dispatch holds a shared
 * snapshot of its order, which lets callbacks change the tables while it walks. Nodes keep raw
 * pointers to their own listeners, and attach and detach keep those in step with the tables.
 */
#include "engine/event/EventDispatcher.h"

#include <algorithm>
#include <limits>

#include "engine/base/Assert.h"
#include "engine/director/Director.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerTouchAllAtOnce.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/EventTouch.h"
#include "engine/event/InputInjector.h"
#include "engine/event/SceneGraphOrder.h"
#include "engine/node/Node.h"
#include "engine/node/Scene.h"

namespace engine
{

EventDispatcher::EventDispatcher() : _injector(std::make_unique<InputInjector>(*this)) {}

EventDispatcher::~EventDispatcher()
{
    // Detaching also takes the listeners out of their nodes' lists, which would otherwise keep
    // pointers to them after the dispatcher is gone.
    removeAllEventListeners();
}

// --- registration ---------------------------------------------------------------------------------------

EventDispatcher::ListenerKey EventDispatcher::keyOf(const EventListener* listener)
{
    return {listener->getType(), listener->getEventName()};
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    TD_ASSERT(listener != nullptr && node != nullptr);
    // A second registration would overwrite the node or priority while the first entry still stood
    // in the tables.
    TD_ASSERT(!listener->isRegistered());
    listener->_node = node;
    listener->_fixedPriority = 0;
    attach(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority)
{
    TD_ASSERT(listener != nullptr);
    // makeOrder takes 0 for a scene-graph listener and would then use the null node.
    TD_ASSERT(fixedPriority != 0);
    TD_ASSERT(!listener->isRegistered());
    listener->_node = nullptr;
    listener->_fixedPriority = fixedPriority;
    attach(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback)
{
    auto* listener = EventListenerCustom::create(eventName, std::move(callback));
    // Priority 1 places it behind the scene-graph listeners.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::attach(EventListener* listener)
{
    listener->_registered = true;
    // Starts unpaused even if the node is not running, because isActive checks the node itself.
    listener->_paused = false;
    _listeners[keyOf(listener)].emplace_back(listener);
    if (listener->_node)
        listener->_node->_listeners.push_back(listener);
    // The cached orders lack the new listener. A dispatch in progress keeps its own snapshot
    // through the shared pointer.
    _heard.clear();
}

// Undoes attach and resets the listener so that it can be registered again, with either kind of
// priority. A listener that is not in the table is left untouched.
void EventDispatcher::detach(EventListener* listener, ListenerList& released)
{
    auto list = _listeners.find(keyOf(listener));
    if (list == _listeners.end())
        return;
    auto entry = std::find(list->second.begin(), list->second.end(), listener);
    if (entry == list->second.end())
        return;
    // Moved out before the erase, so that erasing the entry cannot destroy the listener that the
    // lines below still use.
    released.push_back(std::move(*entry));
    list->second.erase(entry);
    if (list->second.empty())
        _listeners.erase(list);
    if (listener->_node)
        std::erase(listener->_node->_listeners, listener);
    // Cached orders hold retains as well and would keep a removed listener alive.
    _heard.clear();
    // A running dispatch may still have the listener in its snapshot; this flag makes isActive
    // turn it away there.
    listener->_registered = false;
    listener->_paused = false;
    listener->_node = nullptr;
    listener->_fixedPriority = 0;
    listener->resetState();
}

// Removes the listeners the predicate accepts. They are gathered first, because detach erases from
// the lists walked here and drops a list from the map once it is empty.
template <class Predicate>
void EventDispatcher::detachAll(Predicate matches)
{
    // Raw pointers are enough: the tables retain each listener until its own detach hands that
    // retain to `released`.
    std::vector<EventListener*> doomed;
    for (const auto& [key, list] : _listeners)
        for (const auto& listener : list)
            if (matches(listener.get()))
                doomed.push_back(listener.get());
    // Dropping a listener can destroy a node its callbacks held, which calls back into the dispatcher:
    // the last releases happen only once the tables are consistent.
    ListenerList released;
    for (EventListener* listener : doomed)
        detach(listener, released);
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (!listener || !listener->isRegistered())
        return;
    // Destroyed on return, after detach has finished its work, so a destructor it sets off finds
    // the tables consistent.
    ListenerList released;
    detach(listener, released);
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type)
{
    detachAll([type](const EventListener* listener) { return listener->getType() == type; });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName)
{
    detachAll(
        [&eventName](const EventListener* listener) {
            return listener->getType() == EventListener::Type::CUSTOM &&
                   listener->getEventName() == eventName;
        });
}

void EventDispatcher::removeAllEventListeners()
{
    detachAll([](const EventListener*) { return true; });
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive)
{
    if (!target)
        return;
    if (!target->_listeners.empty())
    {
        // A copy, because detach erases from the node's own list during the loop.
        std::vector<EventListener*> doomed = target->_listeners;
        ListenerList released;
        for (EventListener* listener : doomed)
            detach(listener, released);
    }
    if (recursive)
        for (Node* child : std::vector<Node*>(target->getChildren()))
            removeEventListenersForTarget(child, true);
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive)
{
    setPausedForTarget(target, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive)
{
    setPausedForTarget(target, recursive, false);
}

// Sets the flag on the listeners bound at this moment; one added later starts unpaused. The cached
// orders can stay, since the flag is looked at for each listener during the dispatch.
void EventDispatcher::setPausedForTarget(Node* target, bool recursive, bool paused)
{
    if (!target)
        return;
    for (EventListener* listener : target->_listeners)
        listener->_paused = paused;
    if (recursive)
        for (Node* child : target->getChildren())
            setPausedForTarget(child, true, paused);
}

size_t EventDispatcher::getListenerCount() const
{
    size_t count = 0;
    for (const auto& [key, list] : _listeners)
        count += list.size();
    return count;
}

std::vector<EventListener*> EventDispatcher::getListenersForTarget(const Node* target) const
{
    // Returns a copy, so the caller can remove listeners while going through it. A null target
    // gives an empty list.
    return target ? target->_listeners : std::vector<EventListener*>();
}

// --- dispatch -------------------------------------------------------------------------------------------

std::shared_ptr<const EventDispatcher::ListenerList> EventDispatcher::ordered(const ListenerKey& key) const
{
    // Shared by all misses, so an event without listeners builds no list and adds no cache entry.
    static const auto none = std::make_shared<const ListenerList>();
    auto found = _listeners.find(key);
    if (found == _listeners.end())
        return none;
    Director* director = Director::getInstance();
    const Node* scene = director ? director->getRunningScene() : nullptr;
    Heard& heard = _heard[key];
    // Both the tree and the running scene affect the ranks, so a change in either makes the order
    // stale. A rebuild replaces the list instead of editing it, which leaves a dispatch that holds
    // the old one undisturbed.
    if (!heard.order || heard.treeVersion != Node::getTreeVersion() || heard.scene != scene)
    {
        heard.order = std::make_shared<const ListenerList>(makeOrder(found->second));
        heard.treeVersion = Node::getTreeVersion();
        heard.scene = scene;
    }
    return heard.order;
}

// Splits the listeners by the sign of their priority, sorts each group and joins them. Priorities
// 5, 0, -2, 5, -7, registered in that order, come out as -7, -2, 0, 5, 5, with the first 5 still
// ahead of the second.
EventDispatcher::ListenerList EventDispatcher::makeOrder(const ListenerList& registered) const
{
    ListenerList below, graph, above;
    std::vector<const Node*> runningNodes;
    for (const auto& listener : registered)
    {
        int priority = listener->getFixedPriority();
        if (priority < 0)
            below.push_back(listener);
        else if (priority > 0)
            above.push_back(listener);
        else
        {
            graph.push_back(listener);
            // Nodes that are not running get no rank of their own and sort to the back of this
            // group.
            if (listener->getAssociatedNode()->isRunning())
                runningNodes.push_back(listener->getAssociatedNode());
        }
    }
    auto byPriority = [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b)
    { return a->getFixedPriority() < b->getFixedPriority(); };
    std::stable_sort(below.begin(), below.end(), byPriority);
    std::stable_sort(above.begin(), above.end(), byPriority);
    // With no running node all ranks would be equal, so the ranking is skipped and the order of
    // registration stands.
    if (!runningNodes.empty())
    {
        Director* director = Director::getInstance();
        const Node* runningScene = director ? director->getRunningScene() : nullptr;
        auto ranks = SceneGraphOrder::rank(runningNodes, runningScene);
        auto rankOf = [&ranks](const RefPtr<EventListener>& listener)
        {
            auto rank = ranks.find(listener->getAssociatedNode());
            // Listeners of stopped nodes hear nothing; they stay in the list so their touch claims can end.
            return rank == ranks.end() ? std::numeric_limits<size_t>::max() : rank->second;
        };
        std::stable_sort(graph.begin(), graph.end(),
                         [&rankOf](const auto& a, const auto& b) { return rankOf(a) < rankOf(b); });
    }
    ListenerList all = std::move(below);
    all.insert(all.end(), graph.begin(), graph.end());
    all.insert(all.end(), above.begin(), above.end());
    return all;
}

template <class Call>
bool EventDispatcher::callActive(const ListenerList& listeners, Event* event, Call call)
{
    for (const auto& listener : listeners)
    {
        // Checked per listener: an earlier callback may have removed or paused it, or destroyed its node.
        if (!listener->isActive())
            continue;
        // Null for a fixed-priority listener. Otherwise this retain keeps the current target valid
        // even if the callback drops the node.
        RefPtr<Node> target(listener->getAssociatedNode());
        event->setCurrentTarget(target.get());
        call(listener.get());
        // Tested after the call, so the listener that stops the event is the last one to hear it.
        if (event->isStopped())
            return false;
    }
    return true;
}

void EventDispatcher::dispatchEvent(Event* event)
{
    // Read once on entry: disabling from inside a callback lets the current dispatch run to its
    // end.
    if (!_enabled || !event)
        return;
    // The casts below rely on this type alone, so an event class must pass its matching type to
    // the base constructor.
    switch (event->getType())
    {
        case Event::Type::TOUCH:
            dispatchTouchEvent(static_cast<EventTouch*>(event));
            break;
        case Event::Type::KEYBOARD:
            dispatchToKey({EventListener::Type::KEYBOARD, ""}, event);
            break;
        case Event::Type::MOUSE:
            dispatchToKey({EventListener::Type::MOUSE, ""}, event);
            break;
        case Event::Type::CUSTOM:
            // With the name in the key, listeners for other names are not visited at all.
            dispatchToKey({EventListener::Type::CUSTOM, static_cast<EventCustom*>(event)->getEventName()},
                          event);
            break;
    }
    // The retain on the last target has ended, so its pointer must not stay behind in the event.
    event->setCurrentTarget(nullptr);
}

void EventDispatcher::dispatchToKey(const ListenerKey& key, Event* event)
{
    // The local pointer keeps the order alive when a callback adds or removes a listener and so
    // clears the cache.
    auto listeners = ordered(key);
    callActive(*listeners, event, [event](EventListener* listener) { listener->handleEvent(event); });
}

// Offers each touch down the one-by-one order until a listener swallows it, then gives the rest as
// one group to the all-at-once listeners. If A and B arrive and A is swallowed, the second stage
// gets only B.
void EventDispatcher::dispatchTouchEvent(EventTouch* event)
{
    // Both orders are taken before the first callback, so a listener added during the first stage
    // also misses the second.
    auto oneByOneOrder = ordered({EventListener::Type::TOUCH_ONE_BY_ONE, ""});
    auto allAtOnceOrder = ordered({EventListener::Type::TOUCH_ALL_AT_ONCE, ""});
    const ListenerList& oneByOne = *oneByOneOrder;
    const ListenerList& allAtOnce = *allAtOnceOrder;
    std::vector<Touch*> unswallowed;
    for (Touch* touch : event->getTouches())
    {
        bool swallowed = false;
        for (const auto& entry : oneByOne)
        {
            auto* listener = static_cast<EventListenerTouchOneByOne*>(entry.get());
            // Inactive listeners are called too, with `active` false, so that a touch they claimed
            // earlier can still end. callActive would skip them.
            bool active = listener->isActive();
            RefPtr<Node> target(active ? listener->getAssociatedNode() : nullptr);
            event->setCurrentTarget(target.get());
            swallowed = listener->handleTouch(touch, event, active);
            // Stopping ends more than swallowing: the remaining touches and the whole all-at-once
            // stage are dropped as well.
            if (event->isStopped())
                return;
            if (swallowed)
                break;
        }
        if (!swallowed)
            unswallowed.push_back(touch);
    }
    // Spares the all-at-once listeners a call with no touches.
    if (unswallowed.empty())
        return;
    callActive(allAtOnce, event,
               [&unswallowed, event](EventListener* listener)
               { static_cast<EventListenerTouchAllAtOnce*>(listener)->handleTouches(unswallowed, event); });
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData)
{
    // Lives on the stack for this dispatch, so a listener must not keep the pointer after its
    // callback.
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

}  // namespace engine
