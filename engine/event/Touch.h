#pragma once
// One finger on the screen, from began to ended or cancelled. The same object is handed out for every
// event of that finger, so a handler may keep it (retained) to recognise the finger later.
// Locations are in design coordinates, origin bottom-left, y up.
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine
{

class Touch : public Ref
{
public:
    // An autoreleased touch that starts at `location`.
    static Touch* create(int id, const Vec2& location);

    int getId() const { return _id; }
    const Vec2& getLocation() const { return _location; }
    // The location at the event before this one (the start location for the first event).
    const Vec2& getPreviousLocation() const { return _previousLocation; }
    const Vec2& getStartLocation() const { return _startLocation; }
    // Location minus previous location.
    Vec2 getDelta() const { return _location - _previousLocation; }

    // Moves the finger: the current location becomes the previous one.
    void moveTo(const Vec2& location);

private:
    Touch(int id, const Vec2& location);

    int _id = 0;
    Vec2 _location;
    Vec2 _previousLocation;
    Vec2 _startLocation;
};

}  // namespace engine
