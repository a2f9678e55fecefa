#pragma once
// Reading a frame captured off screen at points of the scene.
#include "engine/desktop/FrameImage.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"

namespace td::test
{

// The frame pixel of a point of the scene (design coordinates).
inline engine::Color4B framePixel(const engine::FrameImage& image, const engine::Vec2& point)
{
    const engine::View* view = engine::Director::getInstance()->getOpenGLView();
    const float scale = view->getFrameSize().height / view->getDesignResolutionSize().height;
    return image.pixel(static_cast<int>(point.x * scale), static_cast<int>(point.y * scale));
}

}  // namespace td::test
