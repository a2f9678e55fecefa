#pragma once
// A named event the game raises itself; only listeners of that name receive it.
#include <string>

#include "engine/event/Event.h"

namespace engine
{

class EventCustom : public Event
{
public:
    explicit EventCustom(std::string eventName);

    const std::string& getEventName() const { return _eventName; }
    // Whatever the sender attaches; not owned.
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

private:
    std::string _eventName;
    void* _userData = nullptr;
};

}  // namespace engine
