/*
 * Decides, for one touch of an event, whether this listener hears it and whether later listeners
 * still may. The list of claimed touches is the state that the phases share: a began that the
 * callback accepts adds an entry, a move needs one, and an ended or cancelled touch takes its
 * entry out before the callback runs.
 */
#include "engine/event/EventListenerTouchOneByOne.h"

#include <algorithm>

namespace engine
{

EventListenerTouchOneByOne::EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    auto* listener = new EventListenerTouchOneByOne();
    return autoreleasedOrNull(listener, true);
}

bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const
{
    // Compares pointers, not ids, so the same Touch object must be passed for every phase of a
    // finger.
    return std::any_of(_claimedTouches.begin(), _claimedTouches.end(),
                       [touch](const RefPtr<Touch>& claimed) { return claimed.get() == touch; });
}

bool EventListenerTouchOneByOne::unclaim(const Touch* touch)
{
    auto it = std::find_if(_claimedTouches.begin(), _claimedTouches.end(),
                           [touch](const RefPtr<Touch>& claimed) { return claimed.get() == touch; });
    if (it == _claimedTouches.end())
        return false;
    _claimedTouches.erase(it);
    return true;
}

bool EventListenerTouchOneByOne::handleTouch(Touch* touch, EventTouch* event, bool active)
{
    switch (event->getEventCode())
    {
        case EventTouch::EventCode::BEGAN:
        {
            // unclaim() removes a single entry, so a touch already in the list is turned away
            // here.
            if (!active || !onTouchBegan || hasClaimed(touch))
                return false;
            bool claimed = onTouchBegan(touch, event);
            // A listener removed by its own callback keeps no claim, but its answer still counts.
            if (claimed && isRegistered())
                _claimedTouches.emplace_back(touch);
            return claimed && _swallowTouches;
        }
        case EventTouch::EventCode::MOVED:
            if (!hasClaimed(touch))
                return false;
            // A paused listener that swallows still keeps the moves of its claimed touch from
            // later listeners.
            if (active && onTouchMoved)
                onTouchMoved(touch, event);
            return _swallowTouches;
        case EventTouch::EventCode::ENDED:
        case EventTouch::EventCode::CANCELLED:
        {
            // The claim ends even when the listener is paused and hears nothing of it.
            if (!unclaim(touch))
                return false;
            auto& callback =
                event->getEventCode() == EventTouch::EventCode::ENDED ? onTouchEnded : onTouchCancelled;
            if (active && callback)
                callback(touch, event);
            return _swallowTouches;
        }
    }
    return false;
}

}  // namespace engine
