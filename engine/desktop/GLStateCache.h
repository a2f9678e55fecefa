#pragma once
// The GL state the renderer sets, remembered so that a change to what is already set costs no call, and
// a count of the GL calls made per frame. Whoever else changes that state (a texture upload binds its
// texture) makes the cache forget it.
#include <array>
#include <optional>

#include <GLES2/gl2.h>

#include "engine/base/Types.h"

namespace engine
{

class GLStateCache
{
public:
    using Box = std::array<int, 4>;

    // Nothing is known: the next call of each kind goes to GL.
    void forget();
    void forgetTexture() { _texture.reset(); }

    void bindFramebuffer(GLuint framebuffer);
    void viewport(const Box& box);
    // No box: the scissor test off.
    void scissor(const std::optional<Box>& box);
    void bindTexture(GLuint texture);
    // Colour by the function; alpha composes "over" whatever the colour does.
    void blend(const BlendFunc& blend);
    // True when the program changed (its uniforms may then need setting).
    bool useProgram(GLuint program);
    void bindArrayBuffer(GLuint buffer);
    void bindElementBuffer(GLuint buffer);

    // Calls made outside the cache (uniforms, uploads, draws).
    void count(int calls = 1) { _calls += calls; }
    int calls() const { return _calls; }
    int textureBinds() const { return _textureBinds; }
    void resetCounts();

private:
    std::optional<GLuint> _framebuffer;
    std::optional<Box> _viewport;
    std::optional<bool> _scissorOn;
    std::optional<Box> _scissorBox;
    std::optional<GLuint> _texture;
    std::optional<BlendFunc> _blend;
    std::optional<GLuint> _program;
    std::optional<GLuint> _arrayBuffer;
    std::optional<GLuint> _elementBuffer;
    int _calls = 0;
    int _textureBinds = 0;
};

}  // namespace engine
