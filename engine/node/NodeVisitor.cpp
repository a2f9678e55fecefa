/*
 * Passes scenes and colour layers on to visitNode, so a visitor overriding only that still
 * receives both.
 */
#include "engine/node/NodeVisitor.h"

#include "engine/node/LayerColor.h"
#include "engine/node/Scene.h"

namespace engine
{

void NodeVisitor::visitScene(Scene& scene)
{
    visitNode(scene);
}

void NodeVisitor::visitLayerColor(LayerColor& layer)
{
    visitNode(layer);
}

}  // namespace engine
