/*
 * Keeps one count on the object it points to: taking a pointer retains, the destructor releases,
 * and a move hands the count over untouched.
 */
#pragma once
// An owning pointer to an engine object: one retain while held.
#include <cstddef>
#include <utility>

#include "engine/base/Assert.h"

namespace engine
{

template <class T>
class RefPtr
{
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : _p(p) { if (_p) _p->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o._p) {}
    RefPtr(RefPtr&& o) noexcept : _p(std::exchange(o._p, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { if (_p) _p->release(); }

    RefPtr& operator=(const RefPtr& o) { reset(o._p); return *this; }
    RefPtr& operator=(RefPtr&& o) noexcept
    {
        if (this != &o)
        {
            // Both pointers are settled before the release, because the old object's destructor
            // may reach this RefPtr again.
            T* old = std::exchange(_p, std::exchange(o._p, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* p) { reset(p); return *this; }

    void reset(T* p = nullptr)
    {
        if (p == _p)
            return;
        // Retaining first keeps p alive when the old object holds the only other reference to it.
        if (p) p->retain();
        T* old = std::exchange(_p, p);
        if (old) old->release();
    }
    T* get() const { return _p; }
    T* operator->() const { TD_ASSERT(_p != nullptr); return _p; }
    T& operator*() const { TD_ASSERT(_p != nullptr); return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    operator T*() const { return _p; }

private:
    T* _p = nullptr;
};

}  // namespace engine
