/*
 * Carries a shot from the launch point to an aim point near the target and settles the hit on
 * arrival. init() fixes the start and the aim offset, and readyfire_update() then moves the bullet
 * by flyLine() or flyArc() until one of them reports arrival. die() leads to on_die(), which uses
 * the shooter's effect and type for the damage. Shooter and target are held by counted references
 * until the impact, so both can still be read however long the flight lasts.
 */
#include "game/unit/Bullet.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "game/EllipseRange.h"
#include "game/gameboard.h"
#include "ml/Conversions.h"
#include "ml/Geometry.h"

// Dividing by 2 to the 31st scales the draw to 0..1 before it is stretched: a draw of 1073741824
// gives 0.5, hence 0. The board's generator is preferred, with the global one used when there is
// no board.
float Bullet::randomMinus1To1()
{
    engine::Random48& random = getGameBoard() ? getGameBoard()->random() : engine::Random48::global();
    return static_cast<float>(random.next31()) / 2147483648.f * 2.f - 1.f;
}

bool Bullet::init(GameBoard* board, const std::string& path, Unit* shooter, Unit* target, float rotation,
                  const engine::Point& launchPoint)
{
    // The board comes first because the next line already draws from its generator.
    setGameBoard(board);
    // The default of 0.3 to 0.7 seconds is set before the file is loaded, so a
    // "parabolic_duration" in the file replaces it.
    _parabolicDuration = 0.5f + 0.2f * randomMinus1To1();
    if (!Unit::init(board, "", path))
        return false;
    TD_ASSERT(shooter && target);
    _shooter = shooter;
    _target = target;
    setDamageBySector(shooter->getDamageBySector());
    setAllowTargets(shooter->getAllowTargets());
    setType(UnitType::tower);
    // Drawn once per bullet, so a steering bullet follows its target with a constant offset and
    // does not jitter.
    _aimOffset = aimOffset();
    _startPoint = launchPoint;
    _targetPoint = target->getPosition() + _aimOffset;
    // A height of 0 stands for "not given": a parabolic file that states 0 gets 200 as well.
    if (_trajectory == Trajectory::parabolic && _parabolicHeight == 0)
        _parabolicHeight = 200;
    _elapsed = 0;
    setPosition(launchPoint);
    setRotation(rotation);
    updateZOrder();
    return true;
}

// The bullet's file names the part and the target's parameters give its offset; a target with an
// empty entry is aimed at by its position.
engine::Point Bullet::bodyPartPoint() const
{
    const std::string text = _target->getParamCollection().get(_bodyPart);
    return text.empty() ? engine::Point() : strTo<engine::Point>(text);
}

engine::Point Bullet::aimOffset()
{
    engine::Point offset = _bodyPart.empty() ? engine::Point() : bodyPartPoint();
    const std::string spreadText = _target->getParamCollection().get("random_bullet");
    if (!spreadText.empty())
    {
        // The spread is a full width, halved here: 20 on x moves the aim by at most 10 either way.
        const engine::Point spread = strTo<engine::Point>(spreadText);
        offset.x += randomMinus1To1() * spread.x / 2;
        offset.y += randomMinus1To1() * spread.y / 2;
    }
    return offset;
}

// Names not handled here go on to the unit. "parabolic_duration" is varied by up to 0.2 seconds
// each time it is set, so a value of 1 gives 0.8 to 1.2.
bool Bullet::setProperty(const std::string& name, const std::string& value)
{
    if (name == "trajectory")
    {
        if (value == "line" || value == "parabolic")
            _trajectory = value == "line" ? Trajectory::line : Trajectory::parabolic;
        else
            contentError("trajectory [" + value + "] is neither line nor parabolic");
    }
    else if (name == "parabolicheight")
        _parabolicHeight = strTo<float>(value);
    else if (name == "steering")
        _steering = strTo<bool>(value);
    else if (name == "bodypart")
        _bodyPart = value;
    else if (name == "parabolic_duration")
        _parabolicDuration = strTo<float>(value) + 0.2f * randomMinus1To1();
    else if (name == "stuck")
        _stuck = strTo<bool>(value);
    else
        return Unit::setProperty(name, value);
    return true;
}

void Bullet::clear()
{
    _shooter.reset();
    _target.reset();
    Unit::clear();
}

void Bullet::dropReferences()
{
    _shooter.reset();
    _target.reset();
    Unit::dropReferences();
}

// Follows the chain up from the shooter. Once the references are dropped the bullet answers for
// itself.
Unit* Bullet::getDamageOwner()
{
    return _shooter ? _shooter->getDamageOwner() : this;
}

void Bullet::readyfire_update(float dt)
{
    if (!_target)
        return;
    // A target point at exactly (0, 0) is taken as not yet set; otherwise only steering bullets
    // follow a moving target.
    if ((_targetPoint.x == 0 && _targetPoint.y == 0) || _steering)
        _targetPoint = _target->getPosition() + _aimOffset;
    bool arrived = false;
    const engine::Point next = _trajectory == Trajectory::line ? flyLine(dt, arrived) : flyArc(dt, arrived);
    if (arrived)
    {
        setPosition(next);
        die();
    }
    // on_die() releases the target, so the facing below must not be computed after the impact.
    if (isState(state_death) || !_target)
        return;
    // On a line the bullet looks at the target's present position; on an arc it looks along this
    // step's movement, which is why the rotation is set before the new position.
    const engine::Point facing =
        _trajectory == Trajectory::line ? _target->getPosition() - next : next - getPosition();
    setRotation(getDirectionByVector(facing));
    setPosition(next);
    updateZOrder();
}

engine::Point Bullet::flyLine(float dt, bool& arrived)
{
    const engine::Point position = getPosition();
    const engine::Point toTarget = _targetPoint - position;
    // The step is capped at the remaining distance so that the bullet cannot overshoot: at speed
    // 300 and dt 0.1 it would go 30, but with 20 left it goes 20.
    const float step = std::min(dt * getMover().getVelocity(), toTarget.length());
    const engine::Point next = position + toTarget.normalized() * step;
    arrived = checkRadiusByEllipse(next, _targetPoint, getRadius());
    return next;
}

engine::Point Bullet::flyArc(float dt, bool& arrived)
{
    _elapsed += dt;
    // k is the share of the flight done, capped at 1; a duration of 0 or less lands at once.
    const float k = _parabolicDuration > 0 ? std::min(_elapsed / _parabolicDuration, 1.f) : 1.f;
    engine::Point next = _startPoint + (_targetPoint - _startPoint) * k;
    // The added height is 0 at both ends and full in the middle: with a height of 200, k = 0.25
    // adds 150 and k = 0.5 adds 200.
    next.y += (1 - (2 * k - 1) * (2 * k - 1)) * _parabolicHeight;
    arrived = k >= 1;
    return next;
}

void Bullet::on_die()
{
    if (!_shooter || !_target)
        return;
    // Measured to the target's present place, without the random spread, so a target that has
    // walked away from the aim point can be missed.
    const float d = getPosition().distance(_target->getPosition() +
                                           (_bodyPart.empty() ? engine::Point() : bodyPartPoint()));
    // Copied at impact, so the hit carries the effect the shooter has now, not the one it had at
    // launch.
    getEffect().copyFrom(_shooter->getEffect());
    // A target that died while the bullet flew is not hit again.
    const bool hit = getDamageBySector() || (d < getRadius() && _target->getCurrentHealth() > 0);
    if (hit)
    {
        // The bullet flies with the tower type and takes the shooter's own type just before the
        // damage is applied.
        setType(_shooter->getType());
        applyDamageToTarget(_target);
        Unit::on_die();
        if (_stuck)
            stickIntoTarget();
    }
    // Released on a miss too; a further call would return at the top and could not hit twice.
    _shooter.reset();
    _target.reset();
}

void Bullet::die_update(float dt)
{
    // Leaves the field only when the death timer has run out and the death state has no transition
    // for event_stop.
    if (getStateTimer() <= 0 && state(state_death).transition(event_stop) == -1 && getGameBoard())
        getGameBoard()->death(this);
}

void Bullet::stickIntoTarget()
{
    engine::Node* holder = _target->getChildByName("bullet_node");
    if (!holder)
        holder = _target;
    // Leaving the old parent could release the last reference before the new one takes the bullet.
    IntrusivePtr<Bullet> keep(this);
    // The world position must be taken while the old parent is still there; converted to the
    // holder's space, it keeps the bullet where it struck.
    const engine::Point world = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
    removeFromParentAndCleanup(false);
    holder->addChild(this, -10);
    setPosition(holder->convertToNodeSpace(world));
}
