/*
 * Keeps a shader program's sources, name and uniform values on the CPU side; nothing here compiles
 * or calls GL. Programs made from files or by clone() both go through createWithByteArrays and
 * then get their file names added. The setUniform variants all end in one function, which raises
 * _uniformsVersion when a value really changes, so a reader can compare versions to see whether
 * its copy is stale.
 */
#include "engine/render/GLProgram.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace engine
{

GLProgram* GLProgram::createWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource,
                                           const std::string& name)
{
    GLProgram* program = new GLProgram();
    program->_vertexSource = vertexSource;
    program->_fragmentSource = fragmentSource;
    program->_name = name;
    // Sources are only stored, so there is no failure to report at this point.
    return autoreleasedOrNull(program, true);
}

// Drops the extension but keeps the directory: "shaders/blur.vert" gives "shaders/blur".
static std::string stem(const std::string& file)
{
    size_t dot = file.find_last_of('.');
    size_t slash = file.find_last_of('/');
    // A dot before the last slash belongs to a directory, as in "v1.2/blur", so the name is
    // returned whole.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return file;
    return file.substr(0, dot);
}

// An empty result stands for a missing, unreadable or empty file alike; the log tells which path
// failed.
static std::string readSource(const std::string& file)
{
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(file);
    if (fullPath.empty())
    {
        log("GLProgram: shader file not found [%s]", file.c_str());
        return {};
    }
    std::string text = files->getStringFromFile(fullPath);
    if (text.empty())
        log("GLProgram: shader file is empty or unreadable [%s]", fullPath.c_str());
    return text;
}

GLProgram* GLProgram::createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile)
{
    std::string vertexSource = readSource(vertexFile);
    if (vertexSource.empty())
        return nullptr;
    std::string fragmentSource = readSource(fragmentFile);
    if (fragmentSource.empty())
        return nullptr;
    // A matching pair such as "blur.vert" and "blur.frag" is named "blur"; otherwise both file
    // names are kept, as in "a.vert+b.frag".
    std::string name =
        stem(vertexFile) == stem(fragmentFile) ? stem(vertexFile) : vertexFile + "+" + fragmentFile;
    GLProgram* program = createWithByteArrays(vertexSource, fragmentSource, name);
    program->_vertexFile = vertexFile;
    program->_fragmentFile = fragmentFile;
    return program;
}

GLProgram* GLProgram::clone() const
{
    GLProgram* copy = createWithByteArrays(_vertexSource, _fragmentSource, _name);
    copy->_vertexFile = _vertexFile;
    copy->_fragmentFile = _fragmentFile;
    // The copy starts with the same values, but its version counter is not carried over.
    copy->_uniforms = _uniforms;
    return copy;
}

void GLProgram::setUniform(const std::string& name, int components, std::array<float, 4> values)
{
    Uniform uniform{components, values};
    // try_emplace leaves an existing entry untouched, so the old value can still be compared.
    // Setting 0.5 twice raises the version once; a new name raises it even for zeros.
    auto [it, fresh] = _uniforms.try_emplace(name, uniform);
    if (!fresh && it->second == uniform)
        return;
    it->second = uniform;
    ++_uniformsVersion;
}

void GLProgram::setUniformFloat(const std::string& name, float value)
{
    // Unused slots are zeroed, so equal inputs build equal uniforms.
    setUniform(name, 1, {value, 0.f, 0.f, 0.f});
}

void GLProgram::setUniformVec2(const std::string& name, const Vec2& value)
{
    setUniform(name, 2, {value.x, value.y, 0.f, 0.f});
}

void GLProgram::setUniformVec3(const std::string& name, float x, float y, float z)
{
    setUniform(name, 3, {x, y, z, 0.f});
}

void GLProgram::setUniformVec4(const std::string& name, float x, float y, float z, float w)
{
    setUniform(name, 4, {x, y, z, w});
}

// Null when the name was never set. Otherwise it points at the stored entry, so a later set of
// that name shows through it.
const GLProgram::Uniform* GLProgram::getUniform(const std::string& name) const
{
    auto it = _uniforms.find(name);
    return it == _uniforms.end() ? nullptr : &it->second;
}

}  // namespace engine
