/*
 * Ties one callback to one event name; both are set at creation and have no setter.
 */
#pragma once
// Custom events of one name.
#include <functional>
#include <string>

#include "engine/event/EventCustom.h"
#include "engine/event/EventListener.h"

namespace engine
{

class EventListenerCustom : public EventListener
{
public:
    using CustomCallback = ListenerCallback<void(EventCustom*)>;

    // The new listener hears nothing until it is registered with a dispatcher.
    static EventListenerCustom* create(const std::string& eventName, CustomCallback callback);

    void handleEvent(Event* event) override;

protected:
    EventListenerCustom(const std::string& eventName, CustomCallback callback);

private:
    CustomCallback _callback;
};

}  // namespace engine
