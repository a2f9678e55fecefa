#pragma once
// Touches one at a time. A touch reaches onTouchMoved/Ended/Cancelled only when onTouchBegan claimed it
// (returned true). With swallowing on, a claimed touch is offered to no listener after this one.
#include <functional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/event/EventListener.h"
#include "engine/event/EventTouch.h"
#include "engine/event/Touch.h"

namespace engine
{

class EventListenerTouchOneByOne : public EventListener
{
public:
    static EventListenerTouchOneByOne* create();

    ListenerCallback<bool(Touch*, Event*)> onTouchBegan;
    ListenerCallback<void(Touch*, Event*)> onTouchMoved;
    ListenerCallback<void(Touch*, Event*)> onTouchEnded;
    ListenerCallback<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }
    bool hasClaimed(const Touch* touch) const;

    // Dispatcher entry: hands one touch of the event over; callbacks run only when `active`.
    // Returns true when the touch goes to no further listener.
    bool handleTouch(Touch* touch, EventTouch* event, bool active);

protected:
    EventListenerTouchOneByOne();
    void resetState() override { _claimedTouches.clear(); }

private:
    bool unclaim(const Touch* touch);

    bool _swallowTouches = false;
    std::vector<RefPtr<Touch>> _claimedTouches;
};

}  // namespace engine
