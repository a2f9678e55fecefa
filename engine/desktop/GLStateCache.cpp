/*
 * Passes GL state changes on only when the requested value differs from the remembered one, and
 * counts the calls that go through. The setters hand their value to changes(), which records it
 * before the GL call is made. Code that alters the same state directly must call forget() or
 * forgetTexture() afterwards, or a later setter may skip a call that is needed.
 */
#include "engine/desktop/GLStateCache.h"

namespace engine
{

namespace
{
// Stores the value and says whether it differs from what was known.
template <class T>
bool changes(std::optional<T>& known, const T& value)
{
    // An empty optional means unknown, so the first value after a forget counts as a change even
    // when it is 0.
    if (known && *known == value)
        return false;
    known = value;
    return true;
}
}  // namespace

void GLStateCache::forget()
{
    // The counts are carried across the reset, so forgetting state does not restart the tally.
    const int calls = _calls, textureBinds = _textureBinds;
    *this = GLStateCache{};
    _calls = calls;
    _textureBinds = textureBinds;
}

void GLStateCache::resetCounts()
{
    _calls = 0;
    _textureBinds = 0;
}

void GLStateCache::bindFramebuffer(GLuint framebuffer)
{
    if (!changes(_framebuffer, framebuffer))
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    ++_calls;
}

void GLStateCache::viewport(const Box& box)
{
    if (!changes(_viewport, box))
        return;
    glViewport(box[0], box[1], box[2], box[3]);
    ++_calls;
}

void GLStateCache::scissor(const std::optional<Box>& box)
{
    if (changes(_scissorOn, box.has_value()))
    {
        if (box)
            glEnable(GL_SCISSOR_TEST);
        else
            glDisable(GL_SCISSOR_TEST);
        ++_calls;
    }
    // GL keeps the box while the test is off, so _scissorBox stays valid: switching the test off
    // and on again with the same box costs two calls, not three.
    if (box && changes(_scissorBox, *box))
    {
        glScissor((*box)[0], (*box)[1], (*box)[2], (*box)[3]);
        ++_calls;
    }
}

void GLStateCache::bindTexture(GLuint texture)
{
    if (!changes(_texture, texture))
        return;
    glBindTexture(GL_TEXTURE_2D, texture);
    ++_calls;
    ++_textureBinds;
}

void GLStateCache::blend(const BlendFunc& blend)
{
    if (!changes(_blend, blend))
        return;
    glBlendFuncSeparate(blend.src, blend.dst, GL_ONE, blend.dst);
    ++_calls;
}

bool GLStateCache::useProgram(GLuint program)
{
    if (!changes(_program, program))
        return false;
    glUseProgram(program);
    ++_calls;
    return true;
}

void GLStateCache::bindArrayBuffer(GLuint buffer)
{
    if (!changes(_arrayBuffer, buffer))
        return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    ++_calls;
}

void GLStateCache::bindElementBuffer(GLuint buffer)
{
    if (!changes(_elementBuffer, buffer))
        return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    ++_calls;
}

}  // namespace engine
