#pragma once
// Identifies one graphics context. GL objects kept on core objects hold a weak reference to the token of
// the context that made them: once the context is gone (lost, or the window closed) the token expires,
// the objects are made anew on next use, and their deleters leave the new context alone.
#include <cstdint>
#include <memory>

namespace engine
{

struct GLContextToken
{
    uint32_t generation = 0;
};

using GLContextRef = std::shared_ptr<GLContextToken>;

// True when `owner` is the context `current` (both alive).
inline bool isSameContext(const std::weak_ptr<GLContextToken>& owner, const GLContextRef& current)
{
    // The same control block as the live current context (no reference count touched: asked per draw).
    return current && !owner.owner_before(current) && !current.owner_before(owner);
}

}  // namespace engine
