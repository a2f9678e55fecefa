#pragma once
// One process-wide instance of T, made on the first shared() and kept until engine::Shutdown::run(),
// which destroys it in reverse order of creation (after its onCreate() returned; so what it made in
// onCreate() outlives it). Making one after the shutdown has begun is a programming error.
// T derives from Singlton<T> and needs a default constructor reachable from Singlton<T>.
#include <atomic>
#include <mutex>
#include <type_traits>
#include <utility>

#include "engine/base/Assert.h"
#include "engine/base/Ref.h"
#include "engine/director/Shutdown.h"

template <class T>
class Singlton
{
public:
    // The instance; the first call creates it and runs onCreate() before anyone else gets it.
    // onCreate() must not reach shared() of its own class (an assertion stops the program).
    static T& shared()
    {
        Holder& h = holder();
        if (T* instance = h.ready.load(std::memory_order_acquire))
            return *instance;
        return create(h);
    }

    // The instance if it has been made, else null (makes nothing: for destructors and the shutdown).
    static T* existing() { return holder().ready.load(std::memory_order_acquire); }

    // For tests only: destroys the instance; the next shared() makes a new one and runs onCreate()
    // again. Nobody may keep a reference to the old instance. An engine object is released instead of
    // deleted, so whoever still retains it keeps it alive.
    static void reset()
    {
        Holder& h = holder();
        std::lock_guard<std::recursive_mutex> lock(h.mutex);
        TD_ASSERT(!h.creating);
        h.ready.store(nullptr, std::memory_order_release);
        destroy(std::exchange(h.instance, nullptr));
    }

    Singlton(const Singlton&) = delete;
    Singlton& operator=(const Singlton&) = delete;

    // Called once, right after construction, by the first shared().
    virtual void onCreate() {}

protected:
    Singlton() = default;
    virtual ~Singlton() = default;

private:
    struct Holder
    {
        std::recursive_mutex mutex;
        std::atomic<T*> ready{nullptr};
        T* instance = nullptr;
        bool creating = false;
        ~Holder() { destroy(instance); }
    };

    static Holder& holder()
    {
        static Holder h;
        return h;
    }

    static T& create(Holder& h)
    {
        // Other threads wait here until onCreate() has returned.
        std::lock_guard<std::recursive_mutex> lock(h.mutex);
        if (T* instance = h.ready.load(std::memory_order_relaxed))
            return *instance;
        TD_ASSERT(!h.creating);
        TD_ASSERT(!engine::Shutdown::isClosed());
        h.creating = true;
        h.instance = new T();
        h.instance->onCreate();
        h.creating = false;
        h.ready.store(h.instance, std::memory_order_release);
        engine::Shutdown::add(&h, [] { reset(); });
        return *h.instance;
    }

    static void destroy(T* instance)
    {
        if (!instance)
            return;
        if constexpr (std::is_base_of_v<engine::Ref, T>)
            instance->release();
        else
            delete instance;
    }
};
