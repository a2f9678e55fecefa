#pragma once
// Compiled GL programs for the core's GLProgram descriptions. Programs with the same sources share one
// compiled object (clones that only differ in uniform values compile once); the description's backend
// slot keeps it. Uniform values of a description are uploaded when another description or a newer
// version of the values was last used with the compiled program; the projection and the texel size
// when they differ from what the compiled program has.
#include <array>
#include <map>
#include <memory>
#include <string>

#include <GLES2/gl2.h>

#include "engine/base/Types.h"
#include "engine/desktop/GLContextToken.h"
#include "engine/desktop/GLStateCache.h"

namespace engine
{
class GLProgram;

class GLProgramStore
{
public:
    // Attribute locations every program is linked with.
    static constexpr GLuint kPositionLocation = 0;
    static constexpr GLuint kTexCoordLocation = 1;
    static constexpr GLuint kColorLocation = 2;

    explicit GLProgramStore(GLContextRef context) : _context(std::move(context)) {}
    // A new context: every compiled program is forgotten.
    void setContext(GLContextRef context);

    // Makes the program current with the projection and its uniforms; `textureSize` (pixels) supplies
    // u_texelSize where the description does not set it. False when the program does not compile
    // (logged once per sources); the caller then draws with another.
    bool use(GLProgram& program, const std::array<float, 16>& mvp, const Size& textureSize, GLStateCache& gl);

private:
    struct Compiled;
    std::shared_ptr<Compiled> compiledFor(GLProgram& program);
    std::shared_ptr<Compiled> compile(const GLProgram& program);
    void uploadUniforms(Compiled& compiled, const GLProgram& program, const Size& textureSize, GLStateCache& gl);

    GLContextRef _context;
    std::map<std::string, std::shared_ptr<Compiled>> _bySources;
};

}  // namespace engine
