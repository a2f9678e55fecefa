/*
 * Numbers objects as they are constructed and counts constructions against destructions, so
 * aliveCount() returns to its earlier value once new objects are gone.
 */
#include "engine/base/Ref.h"

#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"

namespace engine
{

static int g_nextId = 1;
static int64_t g_alive = 0;

Ref::Ref() : _ID(g_nextId++)
{
    if (g_nextId <= 0)
        g_nextId = 1;
    ++g_alive;
}

Ref::~Ref()
{
    --g_alive;
}

void Ref::destroy()
{
    delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::shared().addObject(this);
    return this;
}

int64_t Ref::aliveCount()
{
    return g_alive;
}

}  // namespace engine
