#pragma once
// Finding nodes by name paths and tag paths, and hit tests.
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine
{
class Node;
}

// Follows the path's pieces, separated by "/": a child's name, ".." (the parent) or "." (stay). The
// items of a scroll menu count as its children.
// A path that begins with "/" starts at the scene of root (or the running scene when root is in none).
// Null when a piece does not resolve.
engine::Node* getNodeByPath(engine::Node* root, const std::string& path);
// The node at the path when it is a T, else null.
template <class T>
T* getNodeByPath(engine::Node* root, const std::string& path)
{
    return dynamic_cast<T*>(getNodeByPath(root, path));
}

// Follows the child with each tag in turn; null as soon as one is missing.
engine::Node* getNodeByTagsPath(engine::Node* root, const std::vector<int>& tags);

// The names from the root down to the node, each followed by "/": "/menu/play/" for a node "play" in a
// layer "menu" of an unnamed scene, which getNodeByPath resolves from any node of that scene.
std::string getNodeFullPath(const engine::Node* node);

// True when the node and all its ancestors are visible and the point (in the parent's coordinates) is
// strictly inside the node's bounding box. `level` is not used.
bool checkPointInNode(const engine::Node* node, const engine::Point& point, int level = 0);
