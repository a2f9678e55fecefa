/*
 * Ranks nodes by replaying how their trees are drawn and reading that order backwards. rank()
 * climbs from the given nodes to their roots to mark the needed branches, DrawWalk lists those in
 * drawing order, and each tree's list is reversed and sorted by global z order. Trees are ranked
 * one after another, so global z order never moves a node past one of another tree.
 */
#include "engine/event/SceneGraphOrder.h"

#include <algorithm>
#include <unordered_set>

#include "engine/node/Node.h"

namespace engine
{

namespace
{

// Walks only the branches that lead to a wanted node.
class DrawWalk
{
public:
    explicit DrawWalk(const std::unordered_set<const Node*>& onPath) : _onPath(onPath) {}

    void visit(const Node* node, std::vector<const Node*>& drawn) const
    {
        const auto& children = node->getChildren();
        // Relies on children sorted by local z order: the first one with z >= 0 ends the part
        // drawn before the parent.
        size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
            visitIfOnPath(children[i], drawn);
        drawn.push_back(node);
        for (; i < children.size(); ++i)
            visitIfOnPath(children[i], drawn);
    }

private:
    void visitIfOnPath(const Node* child, std::vector<const Node*>& drawn) const
    {
        if (_onPath.count(child))
            visit(child, drawn);
    }

    const std::unordered_set<const Node*>& _onPath;
};

}  // namespace

std::unordered_map<const Node*, size_t> SceneGraphOrder::rank(const std::vector<const Node*>& nodes,
                                                              const Node* firstTree)
{
    std::unordered_set<const Node*> onPath;
    std::vector<const Node*> roots;
    for (const Node* node : nodes)
    {
        const Node* n = node;
        // Stops at the first node already marked, so shared ancestors are climbed once and a root
        // is listed once.
        while (n && onPath.insert(n).second)
        {
            if (!n->getParent())
                roots.push_back(n);
            n = n->getParent();
        }
    }
    auto first = std::find(roots.begin(), roots.end(), firstTree);
    if (first != roots.end())
        std::rotate(roots.begin(), first, first + 1);

    std::unordered_set<const Node*> wanted(nodes.begin(), nodes.end());
    DrawWalk walk(onPath);
    std::unordered_map<const Node*, size_t> ranks;
    for (const Node* root : roots)
    {
        std::vector<const Node*> drawn;
        walk.visit(root, drawn);
        std::reverse(drawn.begin(), drawn.end());
        // Stable, so equal global z keeps the reversed order: children at z -1 and 0 draw as -1,
        // parent, 0 and hear as 0, parent, -1.
        std::stable_sort(drawn.begin(), drawn.end(),
                         [](const Node* a, const Node* b)
                         { return a->getGlobalZOrder() > b->getGlobalZOrder(); });
        for (const Node* node : drawn)
            if (wanted.count(node))
                ranks.emplace(node, ranks.size());
    }
    return ranks;
}

}  // namespace engine
