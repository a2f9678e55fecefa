/*
 * Builds a screen's root node, sized to the Director's window, and sends its drawing to
 * visitScene.
 */
#include "engine/node/Scene.h"

#include "engine/director/Director.h"
#include "engine/node/NodeVisitor.h"

namespace engine
{

Scene* Scene::create()
{
    Scene* scene = new Scene();
    return autoreleasedOrNull(scene, scene->init());
}

bool Scene::init()
{
    // Keeps the origin on the node's position despite the centre anchor set next.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Scene::accept(NodeVisitor& visitor)
{
    visitor.visitScene(*this);
}

}  // namespace engine
