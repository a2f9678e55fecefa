/*
 * Maps between a frame measured in window pixels and the design area the game lays itself out in.
 * A change of frame size, design size or policy ends in updateScale, which derives the scales and
 * the viewport. The visible-area and point queries read those derived fields without working them
 * out again.
 */
#include "engine/director/View.h"

#include <algorithm>

namespace engine
{

View::View(const std::string& title, const Size& frameSize, bool fullscreen)
    : _title(title), _frameSize(frameSize), _fullscreen(fullscreen), _designSize(frameSize)
{
    updateScale();
}

void View::setFrameSize(const Size& size)
{
    _frameSize = size;
    updateScale();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    if (width <= 0.f || height <= 0.f)
        return;
    _designSize = Size(width, height);
    _policy = policy;
    updateScale();
}

void View::updateScale()
{
    if (_designSize.width <= 0.f || _designSize.height <= 0.f)
        return;
    _scaleX = _frameSize.width / _designSize.width;
    _scaleY = _frameSize.height / _designSize.height;
    // A 1000x500 frame over a 500x500 design gives scales 2 and 1. SHOW_ALL takes 1 and the
    // viewport starts at x 250; NO_BORDER takes 2 and it starts at y -250; EXACT_FIT keeps both.
    if (_policy == ResolutionPolicy::SHOW_ALL)
        _scaleX = _scaleY = std::min(_scaleX, _scaleY);
    else if (_policy == ResolutionPolicy::NO_BORDER)
        _scaleX = _scaleY = std::max(_scaleX, _scaleY);
    float w = _designSize.width * _scaleX;
    float h = _designSize.height * _scaleY;
    _viewport = Rect((_frameSize.width - w) / 2, (_frameSize.height - h) / 2, w, h);
}

Size View::getVisibleSize() const
{
    if (_policy != ResolutionPolicy::NO_BORDER)
        return _designSize;
    return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
}

Vec2 View::getVisibleOrigin() const
{
    if (_policy != ResolutionPolicy::NO_BORDER)
        return Vec2();
    Size visible = getVisibleSize();
    return Vec2((_designSize.width - visible.width) / 2, (_designSize.height - visible.height) / 2);
}

Vec2 View::frameToDesign(const Vec2& framePoint) const
{
    // The flip comes first because the viewport is measured from the bottom-left.
    float yUp = _frameSize.height - framePoint.y;
    return Vec2((framePoint.x - _viewport.origin.x) / _scaleX, (yUp - _viewport.origin.y) / _scaleY);
}

}  // namespace engine
