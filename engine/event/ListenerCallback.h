#pragma once
// A listener's callback: set like a std::function (from a lambda, a std::function or null) and called
// like one. A callback that replaces or clears itself while it runs (a button that rewires its own
// listener) finishes on the closure it started with: a call holds the closure by a count, so no copy
// of the closure is made per call (a touch heard by a thousand listeners makes a thousand calls).
// Copies are independent, as with std::function. Main thread only.
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine
{

template <class Signature>
class ListenerCallback;

template <class R, class... Args>
class ListenerCallback<R(Args...)>
{
public:
    ListenerCallback() = default;
    ListenerCallback(std::nullptr_t) {}
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, ListenerCallback> && std::is_invocable_r_v<R, F&, Args...>)
    ListenerCallback(F&& callable)
    {
        std::function<R(Args...)> function(std::forward<F>(callable));
        if (function)
            _box = new Box{std::move(function)};
    }
    ListenerCallback(const ListenerCallback& other) : _box(other._box ? new Box{other._box->function} : nullptr) {}
    ListenerCallback(ListenerCallback&& other) noexcept : _box(std::exchange(other._box, nullptr)) {}
    ListenerCallback& operator=(ListenerCallback other) noexcept
    {
        std::swap(_box, other._box);
        return *this;
    }
    ~ListenerCallback() { drop(_box); }

    explicit operator bool() const { return _box != nullptr; }
    friend bool operator==(const ListenerCallback& callback, std::nullptr_t) { return !callback._box; }

    R operator()(Args... args) const
    {
        Box* box = _box;
        ++box->calls;
        Hold hold{box};
        return box->function(std::forward<Args>(args)...);
    }

private:
    struct Box
    {
        std::function<R(Args...)> function;
        // The slot's hold plus one per call running.
        unsigned calls = 1;
    };
    struct Hold
    {
        Box* box;
        ~Hold() { drop(box); }
    };

    static void drop(Box* box)
    {
        if (box && --box->calls == 0)
            delete box;
    }

    Box* _box = nullptr;
};

}  // namespace engine
