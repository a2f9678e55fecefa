#pragma once
// The base of the listeners the dispatcher calls. A listener is registered either with a node (scene-graph
// priority: the node drawn on top hears first) or with a fixed priority; the dispatcher holds a retain on it
// while registered.
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/event/ListenerCallback.h"

namespace engine
{
class Event;
class Node;

class EventListener : public Ref
{
public:
    enum class Type
    {
        TOUCH_ONE_BY_ONE,
        TOUCH_ALL_AT_ONCE,
        KEYBOARD,
        MOUSE,
        CUSTOM,
    };

    Type getType() const { return _type; }
    // The event name a custom listener waits for; empty for the other kinds.
    const std::string& getEventName() const { return _eventName; }

    // A disabled listener stays registered but is skipped.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // Set by the dispatcher when the listener's node leaves the running scene or is paused.
    bool isPaused() const { return _paused; }
    bool isRegistered() const { return _registered; }
    // The node of a scene-graph listener; null for a fixed-priority or unregistered one.
    Node* getAssociatedNode() const { return _node; }
    // 0 for a scene-graph listener.
    int getFixedPriority() const { return _fixedPriority; }
    // Registered, enabled, not paused and, when bound to a node, the node is running.
    bool isActive() const;

    // Called by the dispatcher with an event of this listener's kind (touch listeners have their own
    // entries).
    virtual void handleEvent(Event* event) {}

protected:
    explicit EventListener(Type type, std::string eventName = {});
    // Drops per-dispatch state (claimed touches) when the listener leaves the dispatcher.
    virtual void resetState() {}

private:
    friend class EventDispatcher;

    Type _type;
    std::string _eventName;
    bool _enabled = true;
    bool _paused = false;
    bool _registered = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
};

}  // namespace engine
