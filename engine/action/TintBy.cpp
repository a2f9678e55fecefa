/*
 * Shifts the target's colour by signed channel amounts from the colour it has at start; reverse
 * negates the amounts.
 */
#include "engine/action/TintBy.h"

#include "engine/node/Node.h"

namespace engine
{

TintBy* TintBy::create(float duration, int dr, int dg, int db)
{
    auto* tint = new TintBy();
    return autoreleasedOrNull(tint, tint->init(duration, dr, dg, db));
}

bool TintBy::init(float duration, int dr, int dg, int db)
{
    _dr = dr;
    _dg = dg;
    _db = db;
    return initWithDuration(duration);
}

TintBy* TintBy::clone() const
{
    return create(_duration, _dr, _dg, _db);
}

TintBy* TintBy::reverse() const
{
    return create(_duration, -_dr, -_dg, -_db);
}

void TintBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintBy::update(float t)
{
    if (!_target)
        return;
    // Works from the saved start in float, so rounding does not build up over frames. A sum can
    // leave the byte range before toByte: 200 with a delta of 100 gives 300 at t = 1.
    auto channel = [t](uint8_t from, int delta) { return toByte(from + static_cast<float>(delta) * t); };
    _target->setColor(Color3B(channel(_from.r, _dr), channel(_from.g, _dg), channel(_from.b, _db)));
}

}  // namespace engine
