#pragma once
// SDL input as engine input: the left mouse button is touch 0 (down: began, motion while down: moved,
// up: ended), every button, motion and wheel step is also a mouse event, keys become key events.
// Window coordinates are scaled to frame pixels.
#include <SDL2/SDL_events.h>

#include "engine/base/Types.h"

namespace engine
{

class SdlInput
{
public:
    // Frame pixels per window coordinate (above 1 on high-density displays).
    void setPixelScale(float sx, float sy)
    {
        _scaleX = sx;
        _scaleY = sy;
    }
    // True when the event was input and went to the director's input injector.
    bool handle(const SDL_Event& event);
    bool isLeftButtonDown() const { return _leftDown; }

private:
    Vec2 framePoint(int x, int y) const { return Vec2(x * _scaleX, y * _scaleY); }
    void button(const SDL_MouseButtonEvent& event, bool down);
    void key(const SDL_KeyboardEvent& event, bool down);

    float _scaleX = 1.f;
    float _scaleY = 1.f;
    bool _leftDown = false;
};

}  // namespace engine
