#pragma once
// An off-screen framebuffer of a frame's size, for drawing a frame that is read back rather than shown
// (screenshots, tests): the window's own buffer may be hidden, covered or undefined after a swap.
#include <cstdint>
#include <vector>

#include <GLES2/gl2.h>

namespace engine
{

class FrameCapture
{
public:
    // Needs a current context; `valid()` tells whether the framebuffer could be made.
    FrameCapture(int width, int height);
    ~FrameCapture();
    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;

    bool valid() const { return _framebuffer != 0; }
    GLuint framebuffer() const { return _framebuffer; }
    // RGBA8888 rows of the capture, top row first.
    std::vector<uint8_t> read() const { return read(_framebuffer, _width, _height); }

    // Reads a framebuffer's pixels, top row first (GL stores the bottom row first); the binding is kept.
    static std::vector<uint8_t> read(GLuint framebuffer, int width, int height);

private:
    int _width;
    int _height;
    GLuint _framebuffer = 0;
    GLuint _colour = 0;
};

}  // namespace engine
