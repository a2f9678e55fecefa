#pragma once
// Shader programs by name: the built-in ones (GLProgram::SHADER_NAME_*, made on first use) and any
// added under a name. One per process; tests reset it.
#include <map>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/GLProgram.h"

namespace engine
{

class GLProgramCache
{
public:
    static GLProgramCache* getInstance();
    static void resetInstance();

    // The program of that name, or null (logged) when it is neither added nor built in.
    GLProgram* getGLProgram(const std::string& name);
    // The program sprites and other textured nodes use when they have none of their own.
    // Asked for every sprite of every frame: kept until the programs change.
    GLProgram* getDefaultProgram();
    // Replaces what was registered under the name (a built-in name too).
    void addGLProgram(GLProgram* program, const std::string& name);
    void removeGLProgram(const std::string& name);
    // Built in, or added.
    bool hasGLProgram(const std::string& name) const;
    // The graphics context was lost: every program forgets its compiled object.
    void dropBackendData();

private:
    GLProgramCache() = default;
    static GLProgram* createBuiltin(const std::string& name);

    std::map<std::string, RefPtr<GLProgram>> _programs;
    GLProgram* _default = nullptr;
};

}  // namespace engine
