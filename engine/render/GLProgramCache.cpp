/*
 * Hands out shared shader programs by name, building a built-in one on its first request. A lookup
 * tries the map first, then the built-in table, and stores what it builds, so later callers get
 * the same object and see the same uniform values. The map's references keep the programs alive;
 * the cached default is a bare pointer to one of them, so adding or removing a program clears it.
 */
#include "engine/render/GLProgramCache.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/director/Shutdown.h"
#include "engine/render/BuiltinShaders.h"

namespace engine
{

static std::unique_ptr<GLProgramCache> g_programCache;

// Null once Shutdown is closed, unless the cache still exists. The reset is registered with
// Shutdown when the cache is made.
GLProgramCache* GLProgramCache::getInstance()
{
    if (!g_programCache && !Shutdown::isClosed())
    {
        g_programCache.reset(new GLProgramCache());
        Shutdown::add(&g_programCache, resetInstance);
    }
    return g_programCache.get();
}

void GLProgramCache::resetInstance()
{
    g_programCache.reset();
}

struct BuiltinProgram
{
    const char* name;
    const char* vertex;
    const char* fragment;
};

static const BuiltinProgram* findBuiltin(const std::string& name)
{
    using namespace shaders;
    static const BuiltinProgram builtins[] = {
        {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, kPositionTextureColorVert, kPositionTextureColorFrag},
        {GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR, kPositionTextureColorVert,
         kPositionTextureA8ColorFrag},
        {GLProgram::SHADER_NAME_POSITION_COLOR, kPositionColorVert, kPositionColorFrag},
        {GLProgram::SHADER_NAME_GRAYSCALE, kPositionTextureColorVert, kGrayscaleFrag},
        {GLProgram::SHADER_NAME_BLUR, kPositionTextureColorVert, kBlurFrag},
    };
    for (const BuiltinProgram& builtin : builtins)
        if (name == builtin.name)
            return &builtin;
    return nullptr;
}

GLProgram* GLProgramCache::createBuiltin(const std::string& name)
{
    const BuiltinProgram* builtin = findBuiltin(name);
    if (!builtin)
        return nullptr;
    GLProgram* program = GLProgram::createWithByteArrays(builtin->vertex, builtin->fragment, name);
    if (name == GLProgram::SHADER_NAME_BLUR)
    {
        // Starting values for callers that set none. The program is shared, so per-node values
        // belong on a clone().
        program->setUniformVec2("u_texelSize", Vec2(1.f / 256.f, 1.f / 256.f));
        program->setUniformFloat("u_radius", 1.f);
    }
    return program;
}

GLProgram* GLProgramCache::getGLProgram(const std::string& name)
{
    auto it = _programs.find(name);
    if (it != _programs.end())
        return it->second.get();
    GLProgram* program = createBuiltin(name);
    if (!program)
    {
        log("GLProgramCache: no shader program named [%s]", name.c_str());
        return nullptr;
    }
    // The program comes autoreleased, so the map's reference is what keeps it for later lookups.
    _programs[name] = program;
    return program;
}

GLProgram* GLProgramCache::getDefaultProgram()
{
    if (!_default)
        _default = getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    return _default;
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& name)
{
    if (program)
        _programs[name] = program;
    _default = nullptr;
}

// Removing a built-in name only drops the current object: the next getGLProgram builds it anew
// with its starting uniforms.
void GLProgramCache::removeGLProgram(const std::string& name)
{
    _programs.erase(name);
    _default = nullptr;
}

bool GLProgramCache::hasGLProgram(const std::string& name) const
{
    return _programs.count(name) > 0 || findBuiltin(name) != nullptr;
}

void GLProgramCache::dropBackendData()
{
    for (auto& [name, program] : _programs)
        program->setBackendData(nullptr);
}

}  // namespace engine
