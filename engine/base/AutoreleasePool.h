#pragma once
#include <cstddef>
#include <vector>

namespace engine
{
class Ref;

// Objects whose release is deferred to the end of the frame; the director drains it after each frame.
class AutoreleasePool
{
public:
    static AutoreleasePool& shared();
    void addObject(Ref* object);
    // Releases every queued object once (objects queued meanwhile are released too).
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

}  // namespace engine
