#pragma once
// The reference-counted base of every engine object. Counts are not atomic: main thread only.
#include <cstdint>

#include "engine/base/Assert.h"

namespace engine
{

class Ref
{
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Inline: retains and releases are on every hot path (actions, listeners, pointers).
    void retain()
    {
        TD_ASSERT(_referenceCount > 0);
        ++_referenceCount;
    }
    // Destroys the object when the count reaches 0.
    void release()
    {
        TD_ASSERT(_referenceCount > 0);
        if (--_referenceCount == 0)
            destroy();
    }
    // Queues one release for the end of the current frame (AutoreleasePool).
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }
    // Process-unique serial number; used as observer, action and schedule key.
    int getID() const { return _ID; }

    // Number of engine objects alive; for leak checks in tests.
    static int64_t aliveCount();

protected:
    Ref();
    // The end of every create(): the object autoreleased, or destroyed and null when its init failed.
    //     auto* node = new Node();
    //     return autoreleasedOrNull(node, node->init());
    template <class T>
    static T* autoreleasedOrNull(T* object, bool initialised)
    {
        if (!initialised)
        {
            delete object;
            return nullptr;
        }
        object->autorelease();
        return object;
    }

private:
    void destroy();

    unsigned _referenceCount = 1;
    int _ID;
};

}  // namespace engine
