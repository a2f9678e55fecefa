/*
 * Turns SDL events into calls on the current InputInjector. handle() picks the kind of event,
 * positions go through framePoint, and _leftDown carries the drag state from button events to the
 * motion events between them. Where an event yields both a touch and a mouse call, the touch goes
 * first.
 */
#include "engine/desktop/SdlInput.h"

#include "engine/desktop/SdlKeys.h"
#include "engine/event/InputInjector.h"

namespace engine
{

static EventMouse::MouseButton mouseButton(Uint8 button)
{
    switch (button)
    {
        case SDL_BUTTON_LEFT:
            return EventMouse::MouseButton::LEFT;
        case SDL_BUTTON_RIGHT:
            return EventMouse::MouseButton::RIGHT;
        case SDL_BUTTON_MIDDLE:
            return EventMouse::MouseButton::MIDDLE;
        // Other buttons, such as the side ones, still produce mouse events, with NONE as the
        // button.
        default:
            return EventMouse::MouseButton::NONE;
    }
}

void SdlInput::button(const SDL_MouseButtonEvent& event, bool down)
{
    InputInjector& input = InputInjector::current();
    Vec2 at = framePoint(event.x, event.y);
    // Only a change of state makes a touch: a second down without an up between sends no second
    // BEGAN, and an up without a down sends no ENDED. The mouse event below goes out either way.
    if (event.button == SDL_BUTTON_LEFT && down != _leftDown)
    {
        _leftDown = down;
        input.frameTouch(down ? EventTouch::EventCode::BEGAN : EventTouch::EventCode::ENDED, 0, at);
    }
    input.frameMouse(down ? EventMouse::MouseEventType::DOWN : EventMouse::MouseEventType::UP, at,
                     mouseButton(event.button));
}

void SdlInput::key(const SDL_KeyboardEvent& event, bool down)
{
    // Auto-repeat sends more downs for a held key; the engine wants one per press.
    if (event.repeat)
        return;
    EventKeyboard::KeyCode code = keyCodeFromSdl(event.keysym.sym);
    // Keys without an engine code are dropped here, yet handle() still returns true for them, as
    // it does for repeats.
    if (code == EventKeyboard::KeyCode::KEY_NONE)
        return;
    if (down)
        InputInjector::current().keyPressed(code);
    else
        InputInjector::current().keyReleased(code);
}

bool SdlInput::handle(const SDL_Event& event)
{
    switch (event.type)
    {
        case SDL_MOUSEBUTTONDOWN:
            button(event.button, true);
            return true;
        case SDL_MOUSEBUTTONUP:
            button(event.button, false);
            return true;
        case SDL_MOUSEMOTION:
        {
            // With a scale of 2, window point (100, 50) becomes frame point (200, 100).
            Vec2 at = framePoint(event.motion.x, event.motion.y);
            InputInjector& input = InputInjector::current();
            if (_leftDown)
                input.frameTouch(EventTouch::EventCode::MOVED, 0, at);
            input.frameMouse(EventMouse::MouseEventType::MOVE, at);
            return true;
        }
        case SDL_MOUSEWHEEL:
        {
            // A flipped wheel reports both axes reversed; the factor turns a y of -1 back into 1.
            float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            InputInjector::current().mouseScroll(sign * float(event.wheel.x), sign * float(event.wheel.y));
            return true;
        }
        case SDL_KEYDOWN:
            key(event.key, true);
            return true;
        case SDL_KEYUP:
            key(event.key, false);
            return true;
        default:
            return false;
    }
}

}  // namespace engine
