#pragma once
// A scratch texture holding a copy of the bound render target, for drawing a target's own texture into
// it: OpenGL ES 2 leaves reading and writing one texture in one draw undefined, so such a draw samples
// the copy instead. The texture is kept for the next copy and made anew after a context change.
#include <memory>

#include <GLES2/gl2.h>

#include "engine/desktop/GLContextToken.h"

namespace engine
{

class GLTargetCopy
{
public:
    explicit GLTargetCopy(GLContextRef context) : _context(std::move(context)) {}
    ~GLTargetCopy() { release(); }
    GLTargetCopy(const GLTargetCopy&) = delete;
    GLTargetCopy& operator=(const GLTargetCopy&) = delete;

    // A new context: the texture of the old one is forgotten, not deleted.
    void setContext(GLContextRef context);
    // Deletes the texture while its context is alive.
    void release();
    // Copies the bottom-left `width` x `height` RGBA pixels of the bound framebuffer; the copy's name, or
    // 0 when it could not be made. Leaves the copy bound to GL_TEXTURE_2D.
    GLuint copyBoundFramebuffer(int width, int height, bool linear);

private:
    GLContextRef _context;
    std::weak_ptr<GLContextToken> _owner;
    GLuint _texture = 0;
    int _width = 0;
    int _height = 0;
};

}  // namespace engine
