#pragma once
// Routes touches, keys, mouse and custom events to listeners (see EventListener*).
//
// Order for one event: fixed priorities below 0 (ascending), then the scene-graph listeners (the node drawn
// on top first, see SceneGraphOrder), then fixed priorities above 0 (ascending); equal places keep the
// order of registration. Touches go to the one-by-one listeners, then the unswallowed ones to the
// all-at-once listeners.
//
// A scene-graph listener hears only while its node is running and its listeners are not paused (onExit
// pauses them, onEnter resumes them). Visibility plays no part: hit tests check it themselves.
//
// The hearing order of each kind of event is kept between events and made again only after listeners
// were added or removed or the scene tree changed (Node::getTreeVersion).
//
// Listeners may be added and removed from inside a callback: the dispatch in progress calls only the
// listeners it started with, minus those removed meanwhile. A listener and its node are retained while
// their callback runs, so either may be dropped from inside it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/event/EventListener.h"

namespace engine
{
class Event;
class EventCustom;
class EventListenerCustom;
class EventTouch;
class InputInjector;
class Node;

class EventDispatcher
{
public:
    EventDispatcher();
    ~EventDispatcher();

    // Binds the listener to the node. A listener can be registered once at a time.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `fixedPriority` must not be 0 (that place belongs to the scene graph).
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A custom listener at fixed priority 1; returns it (owned by the dispatcher).
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);

    void removeEventListener(EventListener* listener);
    // CUSTOM removes the custom listeners of every name.
    void removeEventListenersForType(EventListener::Type type);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    // Listeners bound to a node follow its lifecycle: paused on onExit, resumed on onEnter.
    // `recursive` includes the node's whole subtree.
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForTarget(Node* target, bool recursive = false);

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // While disabled, events are dropped.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    size_t getListenerCount() const;
    // The listeners bound to the node, in registration order.
    std::vector<EventListener*> getListenersForTarget(const Node* target) const;

    // The input entry of this dispatcher (drivers and tests feed touches, keys and mouse through it).
    InputInjector& getInputInjector() { return *_injector; }

private:
    using ListenerKey = std::pair<EventListener::Type, std::string>;
    using ListenerList = std::vector<RefPtr<EventListener>>;
    // A hearing order and what it was made from.
    struct Heard
    {
        std::shared_ptr<const ListenerList> order;
        uint64_t treeVersion = 0;
        const Node* scene = nullptr;
    };

    static ListenerKey keyOf(const EventListener* listener);
    void attach(EventListener* listener);
    // Moves the dispatcher's retain into `released`, to be dropped once the tables are consistent again.
    void detach(EventListener* listener, ListenerList& released);
    template <class Predicate>
    void detachAll(Predicate matches);
    void setPausedForTarget(Node* target, bool recursive, bool paused);
    // The registered listeners of the key, in hearing order; kept alive by the caller during a dispatch
    // that may change them.
    std::shared_ptr<const ListenerList> ordered(const ListenerKey& key) const;
    ListenerList makeOrder(const ListenerList& registered) const;
    void dispatchToKey(const ListenerKey& key, Event* event);
    void dispatchTouchEvent(EventTouch* event);
    // Calls `call` for each active listener until the event is stopped; false when it was.
    template <class Call>
    static bool callActive(const ListenerList& listeners, Event* event, Call call);

    std::map<ListenerKey, ListenerList> _listeners;
    // Dropped whenever a listener comes or goes, so that it holds no listener the tables do not.
    mutable std::map<ListenerKey, Heard> _heard;
    std::unique_ptr<InputInjector> _injector;
    bool _enabled = true;
};

}  // namespace engine
