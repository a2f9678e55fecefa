#pragma once
// Storage for small engine objects that a frame touches in bulk (actions, nodes): objects of one size class
// are carved one after another from large blocks, so the actions of many nodes made in a row lie
// packed in memory instead of between the nodes' other allocations, and a frame that steps them all
// reads fewer cache lines. Freed storage is reused within its class. Main thread only, like the
// reference counts. Sanitizer builds pass every request to the global allocator, so that they still
// see each object's bounds and lifetime.
#include <cstddef>

namespace engine
{

class SmallObjectPool
{
public:
    static constexpr size_t kLargest = 1024;

    static void* allocate(size_t size);
    // `size` as given to allocate.
    static void free(void* object, size_t size);
};

}  // namespace engine
