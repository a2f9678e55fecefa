/*
 * Scatters ice sprites over the roads near a shooter and keeps them in a static map by shooter id,
 * so that a later shot can find them. create() either restarts the pieces found there or asks
 * crystalPoints() for spots and makes one piece per spot, which init() enters in the map. The map
 * holds plain pointers, so a piece must take itself out through leave(), at its finish or at the
 * latest in its destructor.
 */
#include "game/effects/ShootsEffectsIce.h"

#include <algorithm>
#include <cmath>

#include "game/gameboard.h"
#include "game/unit/Unit.h"
#include "ml/Conversions.h"

namespace
{
const float kSpacing = 30;
const float kNearRoad = 20;
const float kFadeIn = 0.2f;
const float kFadeOut = 1;
const float kOpacity = 200;
const int kZOrder = -9999;
// The foot line of a crystal on its frames.
const engine::Vec2 kFoot(0.5f, 0.1875f);
const float kPi = 3.14159265f;

bool onRoad(const std::vector<TripleRoute>& routes, const engine::Point& point)
{
    for (const TripleRoute& route : routes)
        if ((route.type & (kUnitLayerEarth | kUnitLayerSea)) != 0 && checkPointOnRoute(point, route, kNearRoad))
            return true;
    return false;
}
}  // namespace

ShootsEffectsIce::Pieces& ShootsEffectsIce::pieces()
{
    static Pieces standing;
    return standing;
}

std::vector<engine::Point> ShootsEffectsIce::crystalPoints(const Unit* shooter)
{
    std::vector<engine::Point> points;
    const GameBoard* board = shooter->getGameBoard();
    if (!board)
        return points;
    const std::vector<TripleRoute>& routes = board->getCreepsRoutes();
    const float radius = shooter->getRadius();
    for (float ring = static_cast<float>(random().nextDouble()) * kSpacing; ring <= radius; ring += kSpacing)
    {
        // About one point per 30 units of circumference: a ring of 45 gives round(9.42) = 9
        // points, a ring of 3 gives round(0.63) = 1. Without the floor of 1 a ring under about 2.4
        // would yield no point.
        const int count = std::max(1, static_cast<int>(std::lround(2 * kPi * ring / kSpacing)));
        const float phase = static_cast<float>(random().nextDouble()) * 2 * kPi;
        for (int i = 0; i < count; ++i)
        {
            const float angle = phase + 2 * kPi * static_cast<float>(i) / static_cast<float>(count);
            const engine::Point point =
                shooter->getPosition() + engine::Point(ring * std::cos(angle), ring * std::sin(angle) / 2);
            if (onRoad(routes, point))
                points.push_back(point);
        }
    }
    return points;
}

std::vector<IntrusivePtr<ShootsEffectsIce>> ShootsEffectsIce::create(Unit* shooter)
{
    std::vector<IntrusivePtr<ShootsEffectsIce>> made;
    auto standing = pieces().find(shooter->getId());
    if (standing != pieces().end() && !standing->second.empty())
    {
        for (ShootsEffectsIce* piece : standing->second)
            piece->restart();
        return made;
    }
    const float lifetime = shooter->getEffect().positive.velocityTime;
    if (lifetime <= 0)
        return made;
    for (const engine::Point& point : crystalPoints(shooter))
    {
        IntrusivePtr<ShootsEffectsIce> piece = make_intrusive<ShootsEffectsIce>();
        if (piece->init(shooter->getId(), point, lifetime))
            made.push_back(piece);
    }
    return made;
}

ShootsEffectsIce::~ShootsEffectsIce()
{
    leave();
}

void ShootsEffectsIce::leave()
{
    // A second call, from the destructor after onFinish(), finds no entry or a list without this
    // piece and changes nothing.
    auto standing = pieces().find(_shooterId);
    if (standing == pieces().end())
        return;
    std::vector<ShootsEffectsIce*>& list = standing->second;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (list.empty())
        pieces().erase(standing);
}

bool ShootsEffectsIce::init(int shooterId, const engine::Point& position, float lifetime)
{
    const std::string kind = toStr(1 + random().next31() % 3);
    if (!initWithImage("units::ice" + kind + ".png", "images/effects/ice" + kind + ".png"))
        return false;
    _shooterId = shooterId;
    pieces()[shooterId].push_back(this);
    setAnchorPoint(kFoot);
    setPosition(position);
    setLocalZOrder(kZOrder);
    setLifetime(lifetime);
    follow();
    return true;
}

void ShootsEffectsIce::restart()
{
    // An age of 3 goes back to 0.2, where the fade-in is complete; an age of 0.1 stays, so a
    // fade-in under way goes on without a jump.
    setAge(std::min(getAge(), kFadeIn));
}

void ShootsEffectsIce::follow()
{
    const float age = getAge();
    const float in = age / kFadeIn;
    const float out = (getLifetime() - age) / kFadeOut;
    // With a lifetime of 5, age 0.1 gives min(0.5, 4.9) and opacity 100; age 4.5 gives min(22.5,
    // 0.5) and 100 again. The clamp keeps an age past the lifetime from putting a negative number
    // into the cast.
    setOpacity(static_cast<uint8_t>(kOpacity * std::clamp(std::min(in, out), 0.f, 1.f)));
}
