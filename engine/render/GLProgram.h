#pragma once
// A shader program as the core describes it: a name, GLSL ES 1.00 vertex and fragment source text, and
// uniform values for the backend to upload. The backend compiles it and keeps its object in the slot.
//
// Every program sees the same inputs: attributes a_position (vec4, node-space xy), a_texCoord (vec2)
// and a_color (vec4, 0..1), uniforms u_MVPMatrix (mat4) and u_texture (sampler2D).
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine
{

class GLProgram : public Ref
{
public:
    static constexpr const char* ATTRIBUTE_NAME_POSITION = "a_position";
    static constexpr const char* ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
    static constexpr const char* ATTRIBUTE_NAME_COLOR = "a_color";
    static constexpr const char* UNIFORM_NAME_MVP_MATRIX = "u_MVPMatrix";
    static constexpr const char* UNIFORM_NAME_SAMPLER = "u_texture";

    // Built-in programs (GLProgramCache).
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_COLOR = "position_texture_color";
    static constexpr const char* SHADER_NAME_POSITION_COLOR = "position_color";
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_A8_COLOR = "position_texture_a8_color";
    static constexpr const char* SHADER_NAME_GRAYSCALE = "grayscale";
    static constexpr const char* SHADER_NAME_BLUR = "blur";

    // A float or vector uniform: `components` (1..4) values are used.
    struct Uniform
    {
        int components = 1;
        std::array<float, 4> values{};
        bool operator==(const Uniform& o) const { return components == o.components && values == o.values; }
    };
    using UniformMap = std::map<std::string, Uniform>;

    // An autoreleased program of the given sources.
    static GLProgram* createWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource,
                                           const std::string& name = "");
    // Reads both files through the search paths. Null, with a log line naming the file, when one is
    // missing or empty. The name is the common stem ("shaders/blur" for shaders/blur.vsh + .fsh), else
    // both names joined by "+".
    static GLProgram* createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);

    // An autoreleased copy with its own uniforms (for per-node values of a shared program).
    GLProgram* clone() const;

    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getVertexSource() const { return _vertexSource; }
    const std::string& getFragmentSource() const { return _fragmentSource; }
    // The files it was read from; empty for built-in or given sources.
    const std::string& getVertexFile() const { return _vertexFile; }
    const std::string& getFragmentFile() const { return _fragmentFile; }

    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, const Vec2& value);
    void setUniformVec3(const std::string& name, float x, float y, float z);
    void setUniformVec4(const std::string& name, float x, float y, float z, float w);
    // Null when not set.
    const Uniform* getUniform(const std::string& name) const;
    const UniformMap& getUniforms() const { return _uniforms; }
    // Raised by every uniform change, so the backend uploads only when needed.
    uint32_t getUniformsVersion() const { return _uniformsVersion; }

    // The backend's compiled program; dropped after a context loss.
    void setBackendData(std::shared_ptr<void> data) { _backendData = std::move(data); }
    const std::shared_ptr<void>& getBackendData() const { return _backendData; }

private:
    GLProgram() = default;
    void setUniform(const std::string& name, int components, std::array<float, 4> values);

    std::string _name;
    std::string _vertexSource;
    std::string _fragmentSource;
    std::string _vertexFile;
    std::string _fragmentFile;
    UniformMap _uniforms;
    uint32_t _uniformsVersion = 0;
    std::shared_ptr<void> _backendData;
};

}  // namespace engine
