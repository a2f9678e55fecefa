#pragma once
// The base of every event the dispatcher delivers. Events live for one dispatch (usually on the stack).
namespace engine
{
class Node;

class Event
{
public:
    enum class Type
    {
        TOUCH,
        KEYBOARD,
        MOUSE,
        CUSTOM,
    };

    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    virtual ~Event();

    Type getType() const { return _type; }
    // No listener after the current one receives this event.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the listener being called; null for a fixed-priority listener.
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* target) { _currentTarget = target; }

protected:
    explicit Event(Type type) : _type(type) {}

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

}  // namespace engine
