/*
 * Holds a locked list of destroy functions and works through it from the back when the program
 * ends. add() appends to the list, run() closes the registry and empties it, and
 * Director::getInstance() consults isClosed() before making a director.
 */
#include "engine/director/Shutdown.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"

namespace engine
{

namespace
{

struct Registered
{
    const void* key;
    std::function<void()> destroy;
};

struct Registry
{
    std::mutex mutex;
    std::vector<Registered> objects;
    std::atomic<bool> closed{false};
};

Registry& registry()
{
    // Never destroyed: objects register from static initialisers and are ended before exit.
    static Registry* r = new Registry();
    return *r;
}

}  // namespace

void Shutdown::add(const void* key, std::function<void()> destroy)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.objects, [key](const Registered& o) { return o.key == key; });
    r.objects.push_back({key, std::move(destroy)});
}

void Shutdown::run()
{
    Registry& r = registry();
    // Closed first, so the getInstance() below returns an existing director but does not make one
    // just to end it.
    r.closed = true;
    if (Director* director = Director::getInstance())
        director->endScenes();
    AutoreleasePool::shared().clear();
    while (true)
    {
        Registered last;
        {
            // The lock covers only the removal, so a destroy function may call add() without
            // deadlock; the loop then picks up the new entry too.
            std::lock_guard lock(r.mutex);
            if (r.objects.empty())
                break;
            last = std::move(r.objects.back());
            r.objects.pop_back();
        }
        last.destroy();
        AutoreleasePool::shared().clear();
    }
    Director::resetInstance();
    AutoreleasePool::shared().clear();
}

bool Shutdown::isClosed()
{
    return registry().closed;
}

void Shutdown::reopen()
{
    registry().closed = false;
}

}  // namespace engine
