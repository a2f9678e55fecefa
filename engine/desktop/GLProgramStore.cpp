/*
 * Turns program descriptions into linked GL programs and sets their uniforms, skipping values a
 * program already has. A call to use() finds or builds the compiled object, makes it current and
 * then uploads projection, sampler and the description's own values; the order matters because
 * glUniform calls act on the current program. GL keeps uniform values inside the program object,
 * so the record of what was set sits beside it in Compiled.
 */
#include "engine/desktop/GLProgramStore.h"

#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"

namespace engine
{

// A program of 0 marks sources that failed to compile or link. A location of -1 means the linked
// program has no such active uniform.
struct GLProgramStore::Compiled
{
    GLuint program = 0;
    GLint mvp = -1;
    GLint sampler = -1;
    GLint texelSize = -1;
    GLint radius = -1;
    std::map<std::string, GLint> locations;
    int uniformsOf = -1;  // serial of the description whose values are set
    uint32_t uniformsVersion = 0;
    // Empty until the first upload; an empty optional differs from every matrix, so the first use
    // uploads.
    std::optional<std::array<float, 16>> mvpSet;
    bool samplerSet = false;
    Size texelSizeOf;  // the texture size whose texel size is set
    std::weak_ptr<GLContextToken> context;

    // Once the context is gone the name means nothing, and a newer context could use the same
    // number for another program, so the delete is skipped.
    ~Compiled()
    {
        if (program && !context.expired())
            glDeleteProgram(program);
    }

    GLint location(const std::string& name)
    {
        auto found = locations.find(name);
        if (found != locations.end())
            return found->second;
        GLint where = glGetUniformLocation(program, name.c_str());
        // A miss is stored too, as -1, so GL is asked for an absent name only once.
        locations.emplace(name, where);
        return where;
    }
};

// Descriptions may still hold entries of the former context in their backend slots; compiledFor()
// turns those down by comparing contexts.
void GLProgramStore::setContext(GLContextRef context)
{
    _context = std::move(context);
    _bySources.clear();
}

static std::string infoLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length GL reports includes the closing null. At least one char is kept, so an empty log
    // gives an empty string.
    std::vector<char> text(size_t(length > 0 ? length : 1), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, GLsizei(text.size()), nullptr, text.data());
    else
        glGetShaderInfoLog(object, GLsizei(text.size()), nullptr, text.data());
    return std::string(text.data());
}

static GLuint compileShader(GLenum kind, const std::string& source, const std::string& name)
{
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    log("GLProgramStore: the %s shader of program [%s] does not compile: %s",
        kind == GL_VERTEX_SHADER ? "vertex" : "fragment", name.c_str(), infoLog(shader, false).c_str());
    glDeleteShader(shader);
    return 0;
}

std::shared_ptr<GLProgramStore::Compiled> GLProgramStore::compile(const GLProgram& description)
{
    auto compiled = std::make_shared<Compiled>();
    compiled->context = _context;
    const std::string& name = description.getName();
    GLuint vertex = compileShader(GL_VERTEX_SHADER, description.getVertexSource(), name);
    // Skipped when the vertex shader failed, so a fragment of 0 stands for either failure.
    GLuint fragment = vertex ? compileShader(GL_FRAGMENT_SHADER, description.getFragmentSource(), name) : 0;
    if (!fragment)
    {
        if (vertex)
            glDeleteShader(vertex);
        return compiled;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute bindings take effect only at link time, so they must come before glLinkProgram.
    glBindAttribLocation(program, kPositionLocation, GLProgram::ATTRIBUTE_NAME_POSITION);
    glBindAttribLocation(program, kTexCoordLocation, GLProgram::ATTRIBUTE_NAME_TEX_COORD);
    glBindAttribLocation(program, kColorLocation, GLProgram::ATTRIBUTE_NAME_COLOR);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here; GL frees it together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        log("GLProgramStore: program [%s] does not link: %s", name.c_str(), infoLog(program, true).c_str());
        glDeleteProgram(program);
        return compiled;
    }
    // Set only after a successful link, so the failure returns above leave 0 and the destructor
    // has nothing to delete.
    compiled->program = program;
    compiled->mvp = glGetUniformLocation(program, GLProgram::UNIFORM_NAME_MVP_MATRIX);
    compiled->sampler = glGetUniformLocation(program, GLProgram::UNIFORM_NAME_SAMPLER);
    compiled->texelSize = glGetUniformLocation(program, "u_texelSize");
    compiled->radius = glGetUniformLocation(program, "u_radius");
    return compiled;
}

std::shared_ptr<GLProgramStore::Compiled> GLProgramStore::compiledFor(GLProgram& program)
{
    auto kept = std::static_pointer_cast<Compiled>(program.getBackendData());
    if (kept && isSameContext(kept->context, _context))
        return kept;
    // The null between the sources keeps pairs apart: "ab" with "c" and "a" with "bc" would
    // otherwise give the same key.
    std::string key = program.getVertexSource() + '\0' + program.getFragmentSource();
    // A new key yields a null entry, filled below. A failed compile is stored as well, so it is
    // neither retried nor logged again.
    std::shared_ptr<Compiled>& shared = _bySources[key];
    if (!shared)
        shared = compile(program);
    program.setBackendData(shared);
    return shared;
}

static void setUniform(GLint where, const GLProgram::Uniform& uniform)
{
    const float* v = uniform.values.data();
    switch (uniform.components)
    {
        case 1:
            glUniform1f(where, v[0]);
            break;
        case 2:
            glUniform2f(where, v[0], v[1]);
            break;
        case 3:
            glUniform3f(where, v[0], v[1], v[2]);
            break;
        default:
            glUniform4f(where, v[0], v[1], v[2], v[3]);
            break;
    }
}

void GLProgramStore::uploadUniforms(Compiled& compiled, const GLProgram& program, const Size& textureSize,
                                    GLStateCache& gl)
{
    const GLProgram::UniformMap& uniforms = program.getUniforms();
    // Two descriptions sharing one program overwrite each other's values: used in the order A, B,
    // A, each use uploads again, while A, A uploads once.
    if (compiled.uniformsOf != program.getID() || compiled.uniformsVersion != program.getUniformsVersion())
    {
        compiled.uniformsOf = program.getID();
        compiled.uniformsVersion = program.getUniformsVersion();
        // A description's own u_texelSize may have replaced the default.
        compiled.texelSizeOf = Size();
        // The description used before may have left its own radius in the program, so the default
        // is set again.
        if (compiled.radius >= 0 && !uniforms.count("u_radius"))
        {
            glUniform1f(compiled.radius, 1.f);
            gl.count();
        }
        for (const auto& [name, uniform] : uniforms)
        {
            GLint where = compiled.location(name);
            if (where < 0)
                continue;
            setUniform(where, uniform);
            gl.count();
        }
    }
    // Defaults for the blur's inputs, so the built-in works on any texture without set-up.
    if (compiled.texelSize >= 0 && !uniforms.count("u_texelSize") && textureSize.width > 0.f &&
        textureSize.height > 0.f && !(compiled.texelSizeOf == textureSize))
    {
        // One texel in texture coordinates: a 256x128 texture gives 1/256 and 1/128.
        glUniform2f(compiled.texelSize, 1.f / textureSize.width, 1.f / textureSize.height);
        compiled.texelSizeOf = textureSize;
        gl.count();
    }
}

bool GLProgramStore::use(GLProgram& program, const std::array<float, 16>& mvp, const Size& textureSize,
                         GLStateCache& gl)
{
    std::shared_ptr<Compiled> compiled = compiledFor(program);
    if (!compiled->program)
        return false;
    gl.useProgram(compiled->program);
    if (compiled->mvp >= 0 && compiled->mvpSet != mvp)
    {
        glUniformMatrix4fv(compiled->mvp, 1, GL_FALSE, mvp.data());
        compiled->mvpSet = mvp;
        gl.count();
    }
    if (compiled->sampler >= 0 && !compiled->samplerSet)
    {
        // Texture unit 0 is the one GLRenderer::prepareState() makes active. The value stays in
        // the program, so once is enough.
        glUniform1i(compiled->sampler, 0);
        compiled->samplerSet = true;
        gl.count();
    }
    uploadUniforms(*compiled, program, textureSize, gl);
    return true;
}

}  // namespace engine
