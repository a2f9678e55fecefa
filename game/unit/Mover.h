#pragma once
// Walks a unit along a list of points at its speed, announces every new position and turns the
// direction of travel into one of the unit's allowed facing angles.
#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/base/Types.h"

class Mover
{
public:
    // Told after every position change; the direction passed is always (0, 0).
    using OnChangePosition =
        std::function<void(const engine::Point& position, const engine::Point& direction)>;
    using OnFinish = std::function<void()>;

    virtual ~Mover() = default;

    virtual float getVelocity() const { return _velocity; }
    virtual void setVelocity(float velocity) { _velocity = velocity; }
    virtual float getDefaultVelocity() const { return _defaultVelocity; }
    virtual void setDefaultVelocity(float velocity) { _defaultVelocity = velocity; }
    // Facing angles in degrees, tried in this order.
    virtual const std::vector<unsigned>& getAllowAngles() const { return _allowAngles; }
    virtual void setAllowAngles(const std::vector<unsigned>& angles) { _allowAngles = angles; }
    // Half-width of the window around each allowed angle.
    virtual unsigned getAngleThresold() const { return _angleThresold; }
    virtual void setAngleThresold(unsigned degrees) { _angleThresold = degrees; }
    virtual unsigned getCurrentAngle() const { return _currentAngle; }
    virtual void setCurrentAngle(unsigned degrees) { _currentAngle = degrees; }
    virtual const OnChangePosition& getOnChangePosition() const { return _onChangePosition; }
    virtual void setOnChangePosition(const OnChangePosition& callback) { _onChangePosition = callback; }
    virtual const OnFinish& getOnFinish() const { return _onFinish; }
    virtual void setOnFinish(const OnFinish& callback) { _onFinish = callback; }

    // Reads the "mover" element of a unit file; missing parts keep what is set. `source` names the
    // file in log lines about bad values.
    void load(const pugi::xml_node& element, const std::string& source = std::string());

    // Starts the route at its first point; an empty route is finished at once.
    void setRoute(const std::vector<engine::Point>& points);
    const std::vector<engine::Point>& getRoute() const { return _route; }
    void update(float dt);
    // Moves to the point, facing the way from the old position.
    void setLocation(const engine::Point& point);
    const engine::Point& getPosition() const { return _position; }
    // Chooses the facing angle whose window holds the vector's angle; a zero vector changes nothing.
    void setDirection(const engine::Point& vector);
    // The last vector given to setDirection that was not zero.
    const engine::Point& getDirection() const { return _direction; }
    // One of the allowed angles drawn from the engine generator; 0 when there are none.
    unsigned getRandomAngle() const;

    // Duel catch-up: the index of the point being walked to, and how far the segment before it is walked.
    unsigned getRouteCurrentSegment() const { return _currentSegment; }
    // Sets the segment the peer reports; `force` also jumps there.
    void setRouteCurrentSegment(unsigned index, bool force);
    // The square of the fraction of the current segment already walked; 0 off the route.
    float getRouteCurrentSegmentPercent() const;
    // Speeds up by 1.1 when behind the reported segment and slows down when ahead; the value is not used.
    void setRouteCurrentSegmentPercent(float value);

private:
    bool isWalking() const { return _currentSegment < _route.size(); }
    // Passes every point closer than one step; the vector to the point walked to afterwards.
    engine::Point passReachedPoints(float stepLength);
    // True when an allowed angle's window holds phi (degrees in [0, 360)).
    bool windowHolds(unsigned angle, float phi) const;
    void loadAngles(const pugi::xml_node& params, const std::string& source);
    void loadThresold(const pugi::xml_node& params, const std::string& source);

    std::vector<engine::Point> _route;
    unsigned _requestedSegment = 0;
    unsigned _currentSegment = 0;
    engine::Point _position;
    float _velocity = 0;
    float _defaultVelocity = 0;
    std::vector<unsigned> _allowAngles;
    unsigned _angleThresold = 0;
    unsigned _currentAngle = 0;
    OnChangePosition _onChangePosition;
    OnFinish _onFinish;
    engine::Point _direction;
};
