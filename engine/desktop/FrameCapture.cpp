/*
 * Makes a framebuffer backed by a single colour renderbuffer and reads framebuffers back as rows
 * from the top down. The constructor builds it, the caller draws into framebuffer() if valid()
 * holds, and read() fetches the pixels. Constructor and read() both put back the framebuffer
 * binding they found.
 */
#include "engine/desktop/FrameCapture.h"

#include <algorithm>

namespace engine
{

FrameCapture::FrameCapture(int width, int height) : _width(width), _height(height)
{
    if (width <= 0 || height <= 0)
        return;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenRenderbuffers(1, &_colour);
    glBindRenderbuffer(GL_RENDERBUFFER, _colour);
    // Clears errors left by earlier GL calls, so that the check below sees only whether the RGBA8
    // storage was refused.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    // RGBA8 where the driver has it (OES_rgb8_rgba8), else the always-present RGBA4.
    glRenderbufferStorage(GL_RENDERBUFFER, 0x8058 /* GL_RGBA8_OES */, width, height);
    if (glGetError() != GL_NO_ERROR)
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA4, width, height);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colour);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        // A zero name is what makes valid() false. The renderbuffer is left for the destructor,
        // which frees each object on its own.
        glDeleteFramebuffers(1, &_framebuffer);
        _framebuffer = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

FrameCapture::~FrameCapture()
{
    if (_framebuffer)
        glDeleteFramebuffers(1, &_framebuffer);
    if (_colour)
        glDeleteRenderbuffers(1, &_colour);
}

std::vector<uint8_t> FrameCapture::read(GLuint framebuffer, int width, int height)
{
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    size_t row = size_t(width) * 4;
    std::vector<uint8_t> bottomUp(row * size_t(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    std::vector<uint8_t> topDown(bottomUp.size());
    // GL's last row is the top one: with a height of 3, output row 0 comes from row 2 and row 2
    // from row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.begin() + long(size_t(height - 1 - y) * row), row,
                    topDown.begin() + long(size_t(y) * row));
    return topDown;
}

}  // namespace engine
