/*
 * Keeps a name-to-child map for one parent and rebuilds it lazily. find trusts the map while the
 * child count matches, then checks the hit itself; added keeps map and count in step, and applied
 * discards the map after a rename.
 */
#include "ml/loadxml/ChildIndex.h"

#include "engine/node/Node.h"

namespace xmlLoader
{

namespace
{
// Drawing order among siblings: by z, then by arrival.
bool drawnBefore(const engine::Node* a, const engine::Node* b)
{
    if (a->getLocalZOrder() != b->getLocalZOrder())
        return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}
}  // namespace

bool ChildIndex::stale() const
{
    return !_read || _parent->getChildrenCount() != _children;
}

void ChildIndex::readChildren()
{
    _byName.clear();
    for (engine::Node* child : _parent->getChildren())
        insert(child);
    _children = _parent->getChildrenCount();
    _read = true;
}

void ChildIndex::insert(engine::Node* child)
{
    if (child->getName().empty())
        return;
    auto [entry, fresh] = _byName.try_emplace(child->getName(), child);
    // On a shared name the child drawn first wins: with z 0 stored and z -1 arriving, the new one
    // replaces it. This keeps the result independent of the order in which children are read.
    if (!fresh && entry->second != child && drawnBefore(child, entry->second))
        entry->second = child;
}

engine::Node* ChildIndex::find(const std::string& name)
{
    if (stale())
        readChildren();
    auto found = _byName.find(name);
    if (found == _byName.end())
        return nullptr;
    engine::Node* child = found->second;
    // An unchanged count can hide a rename or a swap of children, so the hit is checked against
    // its current parent and name before use.
    if (child->getParent() == _parent && child->getName() == name)
        return child;
    readChildren();
    found = _byName.find(name);
    return found == _byName.end() ? nullptr : found->second;
}

void ChildIndex::added(engine::Node* child)
{
    if (!_read)
        return;
    // Exactly one more child than recorded means this child is the only difference in count. With
    // 4 recorded, 5 is accepted; 6 means a sibling came in another way, and the next find reads
    // them all.
    if (child->getParent() != _parent || _parent->getChildrenCount() != _children + 1)
    {
        _read = false;
        return;
    }
    insert(child);
    ++_children;
}

void ChildIndex::applied(engine::Node* child, const std::string& nameBefore)
{
    if (child->getName() == nameBefore || child->getParent() != _parent)
        return;
    // Renamed: the old name may now belong to a sibling further back.
    _read = false;
}

}  // namespace xmlLoader
