#pragma once
// The frame (window pixels) and the design resolution the game lays itself out in.
#include <string>

#include "engine/base/Types.h"

namespace engine
{

// Dispatched by a backend when the frame's size changed at run time (a resized window), after the view
// has the new frame size.
inline constexpr const char* kEventFrameResized = "event_frame_resized";

enum class ResolutionPolicy
{
    // The whole design area is visible, uniformly scaled; bars where aspects differ.
    SHOW_ALL,
    EXACT_FIT,
    NO_BORDER,
};

class View
{
public:
    View(const std::string& title, const Size& frameSize, bool fullscreen);

    const std::string& getTitle() const { return _title; }
    bool isFullscreen() const { return _fullscreen; }
    void setFrameSize(const Size& size);
    const Size& getFrameSize() const { return _frameSize; }
    void setFrameZoomFactor(float zoom) { _zoom = zoom; }
    float getFrameZoomFactor() const { return _zoom; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    // Frame pixels per design unit, for x and y.
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Where the design area lies in the frame, in pixels (origin bottom-left).
    const Rect& getViewportRect() const { return _viewport; }
    // The part of the design area that is on screen.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // A window pixel (origin top-left, y down) in design coordinates (origin bottom-left, y up).
    Vec2 frameToDesign(const Vec2& framePoint) const;

private:
    void updateScale();

    std::string _title;
    Size _frameSize;
    bool _fullscreen = false;
    float _zoom = 1.f;
    Size _designSize;
    ResolutionPolicy _policy = ResolutionPolicy::SHOW_ALL;
    float _scaleX = 1.f;
    float _scaleY = 1.f;
    Rect _viewport;
};

}  // namespace engine
