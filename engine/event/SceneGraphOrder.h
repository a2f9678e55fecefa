#pragma once
// The order in which scene-graph listeners hear an event: the reverse of drawing order, so the node drawn
// on top hears first. Children draw sorted by local z order, then order of arrival; a child with z < 0
// draws before its parent, one with z >= 0 after it. Within one tree a higher global z order draws later.
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine
{
class Node;

class SceneGraphOrder
{
public:
    // The place of each given node in hearing order (0 hears first). Nodes of the tree whose root is
    // `firstTree` come first, then the other trees in the order their first node was given.
    static std::unordered_map<const Node*, size_t> rank(const std::vector<const Node*>& nodes,
                                                        const Node* firstTree);
};

}  // namespace engine
