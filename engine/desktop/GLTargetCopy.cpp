/*
 * Copies the bound framebuffer into one reusable texture, tied through _owner to the context that
 * created it. A copy of the same size reuses the storage; another size allocates it again. The
 * texture is bound straight through GL, so a remembered GL_TEXTURE_2D binding is stale afterwards.
 */
#include "engine/desktop/GLTargetCopy.h"

namespace engine
{

void GLTargetCopy::setContext(GLContextRef context)
{
    _context = std::move(context);
    _texture = 0;
    _width = _height = 0;
}

void GLTargetCopy::release()
{
    // A texture name has meaning only in the context that made it; elsewhere the same number could
    // name a different texture.
    if (_texture && isSameContext(_owner, _context))
        glDeleteTextures(1, &_texture);
    _texture = 0;
    _width = _height = 0;
}

GLuint GLTargetCopy::copyBoundFramebuffer(int width, int height, bool linear)
{
    if (width <= 0 || height <= 0 || !_context)
        return 0;
    if (_texture && !isSameContext(_owner, _context))
        _texture = 0;
    if (!_texture)
    {
        glGenTextures(1, &_texture);
        _owner = _context;
        // No storage exists yet: zero never matches the positive size asked for, so the first copy
        // takes the allocating branch.
        _width = _height = 0;
    }
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    if (width == _width && height == _height)
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    else
    {
        glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, width, height, 0);
        _width = width;
        _height = height;
    }
    return _texture;
}

}  // namespace engine
