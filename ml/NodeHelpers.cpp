/*
 * Walks the node tree by names, by tags or up through the parents. Both downward searches stop at
 * the first step that gives null and return it, so a null root gives null too. sceneOf supplies
 * the starting point of absolute paths.
 */
#include "ml/NodeHelpers.h"

#include <list>

#include "engine/director/Director.h"
#include "engine/node/Node.h"
#include "engine/node/Scene.h"
#include "ml/ScrollMenu.h"
#include "ml/Split.h"

namespace
{
engine::Node* sceneOf(engine::Node* node)
{
    if (engine::Scene* scene = node->getScene())
        return scene;
    return engine::Director::getInstance()->getRunningScene();
}
}  // namespace

engine::Node* getNodeByPath(engine::Node* root, const std::string& path)
{
    std::list<std::string> pieces;
    split(pieces, path, '/');
    // Only with a leading "/" does an empty piece jump to the scene; in a relative path it is
    // looked up as a child's name.
    const bool absolute = !path.empty() && path.front() == '/';
    engine::Node* node = root;
    for (auto piece = pieces.begin(); piece != pieces.end() && node; ++piece)
    {
        if (*piece == "..")
            node = node->getParent();
        else if (*piece == ".")
            continue;
        else if (piece->empty() && absolute)
            node = sceneOf(node);
        else if (auto* menu = dynamic_cast<ScrollMenu*>(node))
            node = menu->getChildByName(*piece);
        else
            node = node->getChildByName(*piece);
    }
    return node;
}

engine::Node* getNodeByTagsPath(engine::Node* root, const std::vector<int>& tags)
{
    engine::Node* node = root;
    for (auto tag = tags.begin(); tag != tags.end() && node; ++tag)
        node = node->getChildByTag(*tag);
    return node;
}

std::string getNodeFullPath(const engine::Node* node)
{
    std::string path;
    // Each ancestor's name goes in front: "play/", then "menu/play/", then "/menu/play/" at an
    // unnamed scene. A null node gives an empty path.
    for (; node; node = node->getParent())
        path = node->getName() + "/" + path;
    return path;
}

bool checkPointInNode(const engine::Node* node, const engine::Point& point, int level)
{
    if (!node)
        return false;
    // A node's own flag says nothing about a hidden ancestor, so the whole chain is checked.
    for (const engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible())
            return false;
    return node->getBoundingBox().containsPointStrictly(point);
}
