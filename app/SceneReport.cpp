/*
 * Logs the scene a headless run ended on, as an indented outline that a depth-first walk builds
 * while one line counter is passed by reference through the recursion.
 */
#include "app/SceneReport.h"

#include <string>
#include <typeinfo>

#include <cxxabi.h>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/node/Scene.h"

static std::string typeName(const engine::Node& node)
{
    int status = 0;
    // The demangled name is allocated with malloc, hence the free() below, which accepts null. On
    // failure the raw type name is used.
    char* name = abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : typeid(node).name();
    std::free(name);
    return result;
}

static void outline(const engine::Node* node, int depth, int& lines)
{
    // The limit counts lines of the whole tree, not of one level: once 60 are logged, remaining
    // siblings return at once.
    if (lines >= 60)
        return;
    ++lines;
    std::string indent(static_cast<size_t>(depth) * 2, ' ');
    const auto& box = node->getBoundingBox();
    engine::log("  %s%s \"%s\" at (%.0f, %.0f) size %.0fx%.0f%s", indent.c_str(), typeName(*node).c_str(),
                node->getName().c_str(), box.origin.x, box.origin.y, box.size.width, box.size.height,
                node->isVisible() ? "" : " (hidden)");
    for (const engine::Node* child : node->getChildren())
        outline(child, depth + 1, lines);
}

void reportScene(engine::Scene* scene, long requestedFrames, unsigned long framesRun)
{
    if (!scene)
    {
        engine::log("game: headless run of %lu frames ended with no running scene", framesRun);
        return;
    }
    engine::log("game: headless run of %lu frames; running scene [%s]:", framesRun, scene->getName().c_str());
    int lines = 0;
    outline(scene, 0, lines);
}
