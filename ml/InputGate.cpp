/*
 * Blocks input by registering three listeners at a priority ahead of the others, and removes them
 * when a one-shot scheduler timer fires or open() is called. The three are made and dropped
 * together, so _touch alone tells whether the gate is closed. The timer's callback captures this
 * gate, so it must not outlive it.
 */
#include "ml/InputGate.h"

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerMouse.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scheduler/Scheduler.h"

namespace
{
// Before every scene-graph listener and every other fixed one.
const int kGatePriority = -1000000;
const char* const kTimerKey = "InputGate::open";
}  // namespace

InputGate::~InputGate()
{
    // Cancels the pending timer, which would otherwise call into a destroyed gate, and takes the
    // listeners off the dispatcher.
    open();
}

void InputGate::closeFor(float seconds)
{
    if (seconds <= 0.f)
        return;
    // A gate already closed keeps its listeners and only gets a new timer. The new end may be
    // earlier: closing for 1 second and, 0.1 seconds later, for 0.2 opens at 0.3.
    if (!isClosed())
        addListeners();
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // The old timer goes first, so that its end cannot open the gate within the new period.
    scheduler->unschedule(kTimerKey, this);
    // The one-shot timer goes by itself once it has fired; unscheduling it from its own callback would
    // release this gate's scheduler entry a second time.
    scheduler->scheduleOnce([this](float) { removeListeners(); }, this, seconds, kTimerKey);
}

void InputGate::open()
{
    if (!isClosed())
        return;
    engine::Director::getInstance()->getScheduler()->unschedule(kTimerKey, this);
    removeListeners();
}

void InputGate::removeListeners()
{
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->removeEventListener(_touch);
    dispatcher->removeEventListener(_mouse);
    dispatcher->removeEventListener(_keyboard);
    // From here on isClosed() answers false, so the next closeFor() adds fresh listeners.
    _touch.reset();
    _mouse.reset();
    _keyboard.reset();
}

void InputGate::addListeners()
{
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    _touch = engine::EventListenerTouchOneByOne::create();
    _touch->setSwallowTouches(true);
    // Answering true claims the touch; swallowing applies only to claimed touches, so both
    // settings are needed.
    _touch->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    dispatcher->addEventListenerWithFixedPriority(_touch, kGatePriority);

    auto stop = [](engine::EventMouse* event) { event->stopPropagation(); };
    _mouse = engine::EventListenerMouse::create();
    _mouse->onMouseDown = _mouse->onMouseUp = _mouse->onMouseMove = _mouse->onMouseScroll = stop;
    dispatcher->addEventListenerWithFixedPriority(_mouse, kGatePriority);

    _keyboard = engine::EventListenerKeyboard::create();
    _keyboard->onKeyPressed = _keyboard->onKeyReleased = [](engine::EventKeyboard::KeyCode, engine::Event* event)
    { event->stopPropagation(); };
    dispatcher->addEventListenerWithFixedPriority(_keyboard, kGatePriority);
}
