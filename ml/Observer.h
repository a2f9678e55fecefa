#pragma once
// A list of listeners keyed by tag (the listening object's getID()), called in ascending tag order.
// `Handler` is the class that owns the list; it only tells lists of different owners apart.
//
// Listeners may add and remove listeners (themselves too) and push further events while a push runs.
// Such changes are recorded and applied, in the order they were made, once the outermost push ends:
//   remove(t)                    -> no listener t
//   add(t, f), t already listening -> the old listener stays
//   add(t, f), t not listening     -> f
//   remove(t), add(t, f)         -> f
//   add(t, f), remove(t)         -> no listener t
//   add(t, f), add(t, g), t new  -> g (the latest addition wins where nothing old is kept)
// A listener removed during a push is not called for the rest of that push (its owner may be gone);
// a listener added during a push is first called by the next push.
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/base/Assert.h"

template <class Handler, class Function>
class ObServer
{
public:
    void add(int tag, const Function& function)
    {
        TD_ASSERT(static_cast<bool>(function));
        if (_depth == 0)
            _listeners[tag] = function;
        else
            _pending.emplace_back(tag, function);
    }

    void remove(int tag)
    {
        if (_depth == 0)
        {
            _listeners.erase(tag);
            return;
        }
        _pending.emplace_back(tag, std::nullopt);
        _removedDuringPush.insert(tag);
    }

    // Calls every listener with the arguments unless the list is locked (the event is then lost).
    template <class... Args>
    void pushevent(Args&&... args)
    {
        if (_lockCounter == 0)
        {
            ++_depth;
            // The map itself does not change while _depth > 0.
            for (auto& [tag, function] : _listeners)
            {
                if (!_removedDuringPush.count(tag))
                    function(args...);
            }
            --_depth;
        }
        refreshFunctions();
    }

    // Applies the changes recorded during pushes, once no push is running.
    void refreshFunctions()
    {
        if (_depth != 0)
            return;
        // Tags whose old listener has been removed or replaced by a recorded change.
        std::set<int> open;
        for (auto& [tag, function] : _pending)
        {
            if (!function)
            {
                _listeners.erase(tag);
                open.insert(tag);
            }
            else if (!_listeners.count(tag) || open.count(tag))
            {
                _listeners[tag] = std::move(*function);
                open.insert(tag);
            }
        }
        _pending.clear();
        _removedDuringPush.clear();
    }

    void lock() { ++_lockCounter; }
    void unlock()
    {
        TD_ASSERT(_lockCounter > 0);
        --_lockCounter;
    }
    bool isLocked() const { return _lockCounter > 0; }
    bool has(int tag) const { return _listeners.count(tag) > 0; }
    size_t size() const { return _listeners.size(); }

private:
    int _lockCounter = 0;
    int _depth = 0;
    std::map<int, Function> _listeners;
    // Changes made during pushes in call order; an empty function is a removal.
    std::vector<std::pair<int, std::optional<Function>>> _pending;
    std::set<int> _removedDuringPush;
};
