/*
 * Hands out shader programs, remembers them, and replaces them once the renderer has been
 * recreated. program() and add() both record an entry and make sure the listener is in place; the
 * renderer event then leads to reload(), which finds the sprites of the running scene that use
 * each entry and moves them to a rebuilt program. One name can have several entries, since each
 * successful program() call adds its own.
 */
#include "ml/CustomShadersCache.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/node/Scene.h"
#include "engine/render/GLProgram.h"
#include "engine/render/RendererEvents.h"
#include "engine/sprite/Sprite.h"

namespace
{

// Walks the subtree depth first, starting with the node itself. Programs are compared by pointer,
// so entries sharing a name are told apart, and sprites without a program of their own are passed
// over.
void collectUsers(engine::Node* node, const engine::GLProgram* program, std::vector<engine::Sprite*>& users)
{
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node);
        sprite && sprite->hasOwnGLProgram() && sprite->getGLProgram() == program)
        users.push_back(sprite);
    for (engine::Node* child : node->getChildren())
        collectUsers(child, program, users);
}

// The sprites of the running scene that draw with the program.
std::vector<engine::Sprite*> usersOf(const engine::GLProgram* program)
{
    std::vector<engine::Sprite*> users;
    // With no running scene the list is empty, which makes reload() drop the program.
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        collectUsers(scene, program, users);
    return users;
}

// The same program read again from its files (a copy for one given as source text), its uniforms kept.
engine::GLProgram* rebuilt(const engine::GLProgram& program)
{
    if (program.getVertexFile().empty())
        return program.clone();
    engine::GLProgram* fresh =
        engine::GLProgram::createWithFilenames(program.getVertexFile(), program.getFragmentFile());
    if (!fresh)
        return nullptr;
    fresh->setName(program.getName());
    // The fresh program does not have the values set on the old one, so each is copied with the
    // setter for its component count; any count other than 1, 2 or 3 is copied as four.
    for (const auto& [name, uniform] : program.getUniforms())
    {
        const auto& v = uniform.values;
        switch (uniform.components)
        {
            case 1:
                fresh->setUniformFloat(name, v[0]);
                break;
            case 2:
                fresh->setUniformVec2(name, engine::Vec2(v[0], v[1]));
                break;
            case 3:
                fresh->setUniformVec3(name, v[0], v[1], v[2]);
                break;
            default:
                fresh->setUniformVec4(name, v[0], v[1], v[2], v[3]);
                break;
        }
    }
    return fresh;
}

}  // namespace

CustomShadersCache::CustomShadersCache() = default;

void CustomShadersCache::onCreate()
{
    listen();
}

CustomShadersCache::~CustomShadersCache()
{
    // A listener still registered belongs to a dispatcher that is still alive.
    if (_listener && _listener->isRegistered())
        _dispatcher->removeEventListener(_listener);
}

// Does nothing while the listener is registered. If it no longer is, this subscribes again on the
// director's current dispatcher. The handler captures `this`, which is why the destructor has to
// remove it.
void CustomShadersCache::listen()
{
    if (_listener && _listener->isRegistered())
        return;
    _dispatcher = engine::Director::getInstance()->getEventDispatcher();
    _listener = _dispatcher->addCustomEventListener(engine::kEventRendererRecreated,
                                                    [this](engine::EventCustom*) { reload(); });
}

IntrusivePtr<engine::GLProgram> CustomShadersCache::program(const std::string& name)
{
    listen();
    IntrusivePtr<engine::GLProgram> result =
        engine::GLProgram::createWithFilenames(name + ".vsh", name + ".fsh");
    // A failed load is returned as null and not recorded, so reload() can dereference each entry.
    if (result)
        _programs.emplace(name, result);
    return result;
}

void CustomShadersCache::add(const std::string& name, engine::GLProgram* program)
{
    listen();
    if (program)
        _programs.emplace(name, program);
}

void CustomShadersCache::reload()
{
    for (auto it = _programs.begin(); it != _programs.end();)
    {
        // The users are collected before any swap, because afterwards their program pointer no
        // longer matches this entry.
        std::vector<engine::Sprite*> users = usersOf(it->second);
        engine::log("CustomShadersCache: reload custom shader: [%s:%d], any using[%s]", it->first.c_str(),
                    it->second->getID(), users.empty() ? "no" : "yes");
        engine::GLProgram* fresh = users.empty() ? nullptr : rebuilt(*it->second);
        if (users.empty())
        {
            it = _programs.erase(it);
            continue;
        }
        // If the rebuild fails, the sprites and the entry both keep the old program. Otherwise the
        // sprites are switched first, and only then does the entry let go of the old one.
        if (fresh)
        {
            for (engine::Sprite* sprite : users)
                sprite->setGLProgram(fresh);
            it->second = fresh;
        }
        ++it;
    }
}
