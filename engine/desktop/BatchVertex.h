#pragma once
// One vertex as the renderer streams it: world-space position, texture coordinate and colour.
#include <cstdint>

namespace engine
{

struct BatchVertex
{
    float x = 0.f, y = 0.f;
    float u = 0.f, v = 0.f;
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

}  // namespace engine
