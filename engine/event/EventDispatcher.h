#pragma once
// Routes touches, keys, mouse and custom events to listeners (see EventListener*).
#include <vector>

namespace engine
{
class Node;

class EventDispatcher
{
public:
    EventDispatcher();
    ~EventDispatcher();

    // Listeners bound to a node follow its lifecycle: paused on onExit, resumed on onEnter.
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
};

}  // namespace engine
