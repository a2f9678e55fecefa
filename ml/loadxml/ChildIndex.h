#pragma once
// The children of one parent by name while the loader applies a "children" element to it, so that
// finding each described child costs the same however many siblings there are. It answers as
// getChildByName does (the first of that name in drawing order). It knows the children there were when
// it was made and those the loader adds or renames through it; when the parent's count of children
// changes otherwise (a node's entry adding a sibling), it reads the children again.
#include <cstddef>
#include <string>
#include <unordered_map>

namespace engine
{
class Node;
}

namespace xmlLoader
{

class ChildIndex
{
public:
    explicit ChildIndex(engine::Node* parent) : _parent(parent) {}

    engine::Node* find(const std::string& name);
    // The loader added the child to the parent.
    void added(engine::Node* child);
    // The loader applied a description to a child that has been the parent's, maybe renaming it.
    void applied(engine::Node* child, const std::string& nameBefore);

private:
    void readChildren();
    void insert(engine::Node* child);
    bool stale() const;

    engine::Node* _parent;
    std::unordered_map<std::string, engine::Node*> _byName;
    size_t _children = 0;
    bool _read = false;
};

}  // namespace xmlLoader
