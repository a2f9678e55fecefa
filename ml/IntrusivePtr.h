#pragma once
// An owning pointer to a reference-counted engine object: holding means one retain.
// Framework and game classes are made by `create(args)`: a new object whose `init(args)` ran;
// an empty pointer when init failed.
#include <cstddef>
#include <utility>

#include "engine/base/Assert.h"

template <class T>
class IntrusivePtr
{
public:
    IntrusivePtr() = default;
    IntrusivePtr(std::nullptr_t) {}
    IntrusivePtr(T* p) : _p(p) { retain(_p); }
    IntrusivePtr(const IntrusivePtr& other) : IntrusivePtr(other._p) {}
    IntrusivePtr(IntrusivePtr&& other) noexcept : _p(std::exchange(other._p, nullptr)) {}
    template <class U>
    IntrusivePtr(const IntrusivePtr<U>& other) : IntrusivePtr(other.ptr())
    {
    }
    virtual ~IntrusivePtr() { release(_p); }

    IntrusivePtr& operator=(const IntrusivePtr& other)
    {
        reset(other._p);
        return *this;
    }
    IntrusivePtr& operator=(IntrusivePtr&& other) noexcept
    {
        if (this != &other)
            release(std::exchange(_p, std::exchange(other._p, nullptr)));
        return *this;
    }
    IntrusivePtr& operator=(T* p)
    {
        reset(p);
        return *this;
    }

    // Retains p before releasing the old object, so resetting to an object the old one owns is safe.
    void reset(T* p = nullptr)
    {
        if (p == _p)
            return;
        retain(p);
        release(std::exchange(_p, p));
    }

    T* ptr() const { return _p; }
    operator T*() const { return _p; }
    T* operator->() const
    {
        TD_ASSERT(_p != nullptr);
        return _p;
    }
    T& operator*() const
    {
        TD_ASSERT(_p != nullptr);
        return *_p;
    }
    // Not const T*: that would tie with the built-in comparison through operator T*().
    bool operator==(T* p) const { return _p == p; }
    bool operator!=(T* p) const { return _p != p; }
    template <class U>
    bool operator==(const IntrusivePtr<U>& other) const
    {
        return _p == other.ptr();
    }

private:
    static void retain(T* p)
    {
        if (p)
            p->retain();
    }
    static void release(T* p)
    {
        if (p)
            p->release();
    }

    T* _p = nullptr;
};

// A new T owned only by the returned pointer (count 1). Engine objects start with count 1, so the
// pointer's own retain is balanced by one release.
template <class T, class... Args>
IntrusivePtr<T> make_intrusive(Args&&... args)
{
    T* object = new T(std::forward<Args>(args)...);
    IntrusivePtr<T> result(object);
    object->release();
    return result;
}

// The body of every `create`: a new T, then `init(args)`; empty (and the object gone) when init fails.
template <class T, class... Args>
IntrusivePtr<T> createWithInit(Args&&... args)
{
    IntrusivePtr<T> result = make_intrusive<T>();
    if (!result->init(std::forward<Args>(args)...))
        result.reset();
    return result;
}

// Declares `static IntrusivePtr<Type> create(args...)` forwarding to `Type::init(args...)`.
#define TD_DECLARE_CREATE(Type)                                                 \
    template <class... CreateArgs>                                              \
    static IntrusivePtr<Type> create(CreateArgs&&... args)                      \
    {                                                                           \
        return createWithInit<Type>(std::forward<CreateArgs>(args)...);         \
    }
