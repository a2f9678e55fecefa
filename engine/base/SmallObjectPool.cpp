/*
 * Serves requests of up to kLargest bytes from per-size free lists, and carves new items from 64
 * KiB blocks when a list is empty. Larger or zero sizes, and all sizes in bypass builds, go to the
 * global allocator. The size alone decides the route, so free() must get the same size as
 * allocate().
 */
#include "engine/base/SmallObjectPool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TD_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TD_POOL_BYPASS 1
#endif
#endif

namespace engine
{

#ifndef TD_POOL_BYPASS
namespace
{

constexpr size_t kGrain = 16;
constexpr size_t kClasses = SmallObjectPool::kLargest / kGrain;
constexpr size_t kBlockBytes = 64 * 1024;
constexpr std::align_val_t kBlockAlign{64};

// Lies inside the freed storage itself, so the list costs no extra memory; the 16-byte grain
// leaves room for the pointer.
struct FreeItem
{
    FreeItem* next;
};

struct SizeClass
{
    FreeItem* free = nullptr;
    char* next = nullptr;
    char* end = nullptr;
};

// Blocks are never given back: objects may be destroyed during static destruction, after any
// owner of the blocks would have gone. Each block starts with a link to the one made before it,
// so all stay reachable.
struct Blocks
{
    SizeClass classes[kClasses];
    void* last = nullptr;
};

Blocks& blocks()
{
    static Blocks* shared = new Blocks();
    return *shared;
}

void* carve(SizeClass& sizeClass, size_t bytes)
{
    if (sizeClass.next + bytes > sizeClass.end || !sizeClass.next)
    {
        Blocks& all = blocks();
        char* block = static_cast<char*>(::operator new(kBlockBytes, kBlockAlign));
        *reinterpret_cast<void**>(block) = all.last;
        all.last = block;
        // The first 64 bytes hold the link to the previous block, which keeps the first item on a
        // 64-byte boundary. 48-byte items then fit 65472 / 48 = 1364 times.
        sizeClass.next = block + 64;
        sizeClass.end = block + kBlockBytes;
    }
    void* object = sizeClass.next;
    sizeClass.next += bytes;
    return object;
}

}  // namespace
#endif

void* SmallObjectPool::allocate(size_t size)
{
#ifndef TD_POOL_BYPASS
    if (size > 0 && size <= kLargest)
    {
        // Sizes 1 to 16 give class 0 and 1024 gives class 63; 40 gives 39 / 16 = 2, whose items
        // are 48 bytes.
        SizeClass& sizeClass = blocks().classes[(size - 1) / kGrain];
        if (FreeItem* item = sizeClass.free)
        {
            sizeClass.free = item->next;
            return item;
        }
        return carve(sizeClass, ((size - 1) / kGrain + 1) * kGrain);
    }
#endif
    return ::operator new(size);
}

void SmallObjectPool::free(void* object, size_t size)
{
    if (!object)
        return;
#ifndef TD_POOL_BYPASS
    if (size > 0 && size <= kLargest)
    {
        SizeClass& sizeClass = blocks().classes[(size - 1) / kGrain];
        auto* item = static_cast<FreeItem*>(object);
        item->next = sizeClass.free;
        sizeClass.free = item;
        return;
    }
#endif
    ::operator delete(object);
}

}  // namespace engine
