/*
 * Walks a position along a route and turns the direction of travel into one of the allowed facing
 * angles. setRoute places the unit on the first point; update then skips the points within one
 * step and moves towards the next through setLocation. setLocation turns first and announces the
 * position afterwards, so a listener reads the new angle. When the last point has been passed, the
 * finish callback runs.
 */
#include "game/unit/Mover.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/CatalogueReader.h"
#include "ml/Conversions.h"
#include "ml/Geometry.h"
#include "ml/Split.h"

namespace
{

void warn(const std::string& source, const std::string& problem)
{
    engine::log("%s: mover: %s", source.empty() ? "unit" : source.c_str(), problem.c_str());
}

}  // namespace

void Mover::load(const pugi::xml_node& element, const std::string& source)
{
    pugi::xml_node params = element.child("params");
    if (!params)
        return;
    loadAngles(params, source);
    loadThresold(params, source);
}

void Mover::loadAngles(const pugi::xml_node& params, const std::string& source)
{
    pugi::xml_node node = params.child("allowangles");
    if (!node)
        return;
    std::vector<std::string> pieces;
    split(pieces, node.attribute("value").value(), ',');
    std::vector<unsigned> angles;
    for (const std::string& piece : pieces)
    {
        // A negative angle would wrap around as an unsigned number and never be chosen.
        if (!CatalogueReader::isNumber(piece) || strToInt(piece) < 0)
        {
            warn(source, "allowed angle [" + piece + "] is not a number of degrees from 0; skipped");
            continue;
        }
        angles.push_back(static_cast<unsigned>(strToInt(piece)));
    }
    // Replaces the whole list, even when each piece was skipped and nothing is left.
    setAllowAngles(angles);
}

void Mover::loadThresold(const pugi::xml_node& params, const std::string& source)
{
    pugi::xml_node node = params.child("thresold");
    if (!node)
        return;
    std::string text = node.attribute("value").value();
    if (!CatalogueReader::isNumber(text))
    {
        warn(source, "thresold [" + text + "] is not a number; kept " + toStr(getAngleThresold()));
        return;
    }
    float value = strToFloat(text);
    if (value < 0)
    {
        warn(source, "thresold [" + text + "] is below 0; using 0");
        value = 0;
    }
    // The cast cuts off the fraction: 22.5 becomes 22.
    setAngleThresold(static_cast<unsigned>(value));
}

void Mover::setRoute(const std::vector<engine::Point>& points)
{
    _route = points;
    _currentSegment = 0;
    if (_route.empty())
    {
        if (_onFinish)
            _onFinish();
        return;
    }
    // Gives a facing to a unit that already stands on the first point, where setLocation has no
    // movement to take one from. A route of one point faces (1, 0).
    setDirection(_route.size() > 1 ? (_route[1] - _route[0]).normalized() : engine::Point(1, 0));
    setLocation(_route.front());
}

void Mover::update(float dt)
{
    // Written as a negated comparison so that a NaN speed stops here too. It also keeps a zero
    // speed from becoming a zero divisor in passReachedPoints.
    if (!isWalking() || !(getVelocity() > 0))
        return;
    const float stepLength = getVelocity() * dt;
    // The factor below is (|d.x| + 1) / 2: 1 for (1, 0), 0.5 for (0, 1) and 0.8 for (0.6, 0.8).
    const engine::Point d = passReachedPoints(stepLength).normalized();
    // Full speed sideways, half speed straight up or down: walking looks right on the isometric map.
    setLocation(_position + d * stepLength * (std::fabs(d.x) + 1) / 2);
    // Reached once per route, because the next update finds nothing left to walk and returns at
    // the top.
    if (_currentSegment == _route.size() && _onFinish)
        _onFinish();
}

engine::Point Mover::passReachedPoints(float stepLength)
{
    engine::Point d;
    while (isWalking())
    {
        d = _route[_currentSegment] - _position;
        // With a step of 5, a point 3 away is passed and one 5 away is walked to. After the last
        // point d still holds the vector to it, which gives the final step its direction.
        if (d.length() / stepLength >= 1)
            break;
        ++_currentSegment;
    }
    return d;
}

void Mover::setLocation(const engine::Point& point)
{
    // Taken before _position is overwritten, since it needs the old place.
    const engine::Point direction = (point - _position).normalized();
    _position = point;
    setDirection(direction);
    if (_onChangePosition)
        _onChangePosition(_position, engine::Point());
}

void Mover::setDirection(const engine::Point& vector)
{
    if (vector == engine::Point())
        return;
    _direction = vector;
    float phi = getDirectionByVector(vector);
    while (phi < 0)
        phi += 360;
    // The first window that holds phi wins, so the order of the angles matters where windows
    // overlap. If none holds it, the current angle stays.
    for (unsigned angle : getAllowAngles())
    {
        if (windowHolds(angle, phi))
        {
            setCurrentAngle(angle);
            return;
        }
    }
}

// The bounds are exclusive: angle 90 with threshold 45 holds 46 but not 45. Angle 0 with threshold
// 45 gets low = -45, lifted to 315, so 350 and 20 are both inside.
bool Mover::windowHolds(unsigned angle, float phi) const
{
    const int threshold = static_cast<int>(getAngleThresold());
    const int high = static_cast<int>(angle) + threshold;
    int low = static_cast<int>(angle) - threshold;
    if (low >= 0)
        return low < phi && phi < high;
    while (low < 0)
        low += 360;
    // The window wraps through 0.
    return phi < high || phi > low;
}

unsigned Mover::getRandomAngle() const
{
    const std::vector<unsigned>& angles = getAllowAngles();
    if (angles.empty())
        return 0;
    return angles[engine::Random48::global().next31() % angles.size()];
}

void Mover::setRouteCurrentSegment(unsigned index, bool force)
{
    // Without force this just records the goal that setRouteCurrentSegmentPercent compares with.
    _requestedSegment = index;
    if (force)
        _currentSegment = index;
}

float Mover::getRouteCurrentSegmentPercent() const
{
    const unsigned c = _currentSegment;
    // Point 0 has no segment leading to it, and past the end there is none left.
    if (c == 0 || c >= _route.size())
        return 0;
    const float length = (_route[c - 1] - _route[c]).lengthSquared();
    // Two equal points in a row: nothing of that segment is left to walk.
    if (length == 0)
        return 0;
    // Both lengths are squared, so halfway along gives 0.25.
    return (_position - _route[c - 1]).lengthSquared() / length;
}

void Mover::setRouteCurrentSegmentPercent(float)
{
    const unsigned c = _currentSegment;
    if (c == 0 || c >= _route.size())
        return;
    // Repeated calls add up: two calls while behind raise the speed by 1.21. On the reported
    // segment the speed is left alone.
    if (c < _requestedSegment)
        setVelocity(getVelocity() * 1.1f);
    else if (c > _requestedSegment)
        setVelocity(getVelocity() / 1.1f);
}
