#pragma once
// Holds back all input for a while: touches are claimed and swallowed, mouse and key events stopped,
// before any node hears them. A window closes it while it pops in and while it goes away, so that a
// second tap of a double tap, or a tap on a closing window, reaches nothing.
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerMouse.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scheduler/SchedulerTarget.h"
#include "ml/IntrusivePtr.h"

class InputGate : public engine::SchedulerTarget
{
public:
    InputGate() = default;
    ~InputGate();
    InputGate(const InputGate&) = delete;
    InputGate& operator=(const InputGate&) = delete;

    // Closed for `seconds` of the director's time from now (a later close sets a new end); nothing for
    // 0 or less.
    void closeFor(float seconds);
    void open();
    bool isClosed() const { return _touch != nullptr; }

private:
    void addListeners();
    void removeListeners();

    IntrusivePtr<engine::EventListenerTouchOneByOne> _touch;
    IntrusivePtr<engine::EventListenerMouse> _mouse;
    IntrusivePtr<engine::EventListenerKeyboard> _keyboard;
};
