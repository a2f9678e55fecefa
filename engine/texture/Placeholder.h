#pragma once
// What stands for an image that is missing or cannot be decoded: a magenta and black checkerboard, so
// that the gap is seen on screen (and the log names the file) instead of the game stopping.
#include <cstdint>
#include <vector>

namespace engine
{

class Texture2D;

// RGBA pixels of the checkerboard, squares of 8 pixels.
std::vector<uint8_t> placeholderPixels(int width, int height);
// The shared 32 x 32 checkerboard texture, kept by the texture cache under "(placeholder)".
Texture2D* placeholderTexture();

}  // namespace engine
