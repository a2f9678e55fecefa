#pragma once
// The game's own shader programs, read from name + ".vsh" and name + ".fsh". When the renderer is
// recreated (the graphics context was lost), every program still used by a node of the running scene
// is read again and given to those nodes; programs nobody uses are forgotten.
#include <map>
#include <string>

#include "ml/IntrusivePtr.h"
#include "ml/Singlton.h"

namespace engine
{
class EventDispatcher;
class EventListenerCustom;
class GLProgram;
}  // namespace engine

class CustomShadersCache : public Singlton<CustomShadersCache>
{
public:
    CustomShadersCache();
    // Starts listening for the renderer's recreation.
    void onCreate() override;
    ~CustomShadersCache() override;

    // A new program on every call (nodes may set their own uniforms); null when a file is missing.
    IntrusivePtr<engine::GLProgram> program(const std::string& name);
    void add(const std::string& name, engine::GLProgram* program);
    // Rebuilds the programs in use and drops the others.
    void reload();
    size_t size() const { return _programs.size(); }

private:
    void listen();

    std::multimap<std::string, IntrusivePtr<engine::GLProgram>> _programs;
    IntrusivePtr<engine::EventListenerCustom> _listener;
    engine::EventDispatcher* _dispatcher = nullptr;
};
