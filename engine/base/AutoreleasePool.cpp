/*
 * Collects objects whose release is postponed; Ref::autorelease() fills the queue and clear()
 * works it off.
 */
#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace engine
{

AutoreleasePool& AutoreleasePool::shared()
{
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object)
{
    _objects.push_back(object);
}

void AutoreleasePool::clear()
{
    while (!_objects.empty())
    {
        std::vector<Ref*> objects;
        // Swapping first lets a destructor queue more objects without disturbing the loop; the
        // outer while picks them up.
        objects.swap(_objects);
        for (Ref* object : objects)
            object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const
{
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace engine
