/*
 * Takes a unit through a cycle of idling, aiming at a creep and cooling after the shot, with one
 * timer that starts again from 0 in each phase. update drives the cycle; aim finds or replaces the
 * target and, when the preparation is over, calls shoot. The target stays held through cooling,
 * which keeps execution true and so the unit waiting until releaseTarget.
 */
#include "game/unit/UnitSniper.h"

#include "engine/action/Action.h"
#include "game/gameboard.h"
#include "game/unit/Unit.h"
#include "ml/loadxml/xmlLoader.h"
#include "ml/loadxml/xmlLoaderActions.h"

namespace
{
const int kAimZOrder = 999;
}

UnitSniper::UnitSniper() = default;

UnitSniper::~UnitSniper()
{
    // Without this the aim mark could stay behind as a child of the target.
    releaseTarget();
}

bool UnitSniper::init(const pugi::xml_node& element, Unit* owner)
{
    if (!UnitSkill::init(element, owner))
        return false;
    _delay = number(element, "delay", 0);
    _prepare = number(element, "prepare", 0);
    _cooling = number(element, "colling", 0);
    _radius = number(element, "radius", 0);
    if (pugi::xml_node action = element.child("aim_action"))
        _aimAction = xmlLoader::load_action(action);
    if (pugi::xml_node aim = element.child("aim"))
        _aimNode = xmlLoader::load_node(aim);
    _shot.load(element.child("effects"), owner->getFile());
    return true;
}

void UnitSniper::update(float dt, Unit* unit)
{
    switch (_phase)
    {
        case Phase::idle:
            _timer += dt;
            if (_timer >= _delay)
            {
                _timer = 0;
                _phase = Phase::aiming;
            }
            break;
        case Phase::aiming:
            aim(dt);
            break;
        case Phase::cooling:
            _timer += dt;
            if (_timer >= _cooling)
            {
                _timer = 0;
                releaseTarget();
                _phase = Phase::idle;
            }
            break;
    }
}

void UnitSniper::aim(float dt)
{
    // While the owner walks, the preparation time stands still and no target is sought.
    if (getOwner()->isState(MachineUnit::state_move))
        return;
    // A target that died or left the map while aimed at is given up; aiming starts again at another.
    if (_target && (_target->getCurrentHealth() <= 0 || !_target->getParent()))
    {
        releaseTarget();
        _timer = 0;
    }
    // The update that captures a target adds no time, and without a target the timer does not
    // advance, so a preparation above 0 is spent wholly on a held creep.
    if (!_target)
        captureTarget();
    else
        _timer += dt;
    if (_timer < _prepare)
        return;
    _timer = 0;
    shoot();
    _phase = Phase::cooling;
}

bool UnitSniper::execution()
{
    return _phase != Phase::idle && _target;
}

void UnitSniper::captureTarget()
{
    GameBoard* board = getOwner()->getGameBoard();
    if (!board)
        return;
    GameBoard::Units around;
    board->getTargetsByRadius(around, getOwner()->getPosition(), _radius);
    // Searching from the back takes the last suitable entry: of creeps A, B and C with C dead, B
    // is chosen.
    for (auto candidate = around.rbegin(); candidate != around.rend(); ++candidate)
        if (candidate->ptr() != getOwner() && (*candidate)->getType() == UnitType::creep &&
            (*candidate)->getCurrentHealth() > 0)
        {
            _target = *candidate;
            break;
        }
    if (!_target || !_aimNode)
        return;
    // One mark node serves target after target, so it is detached from a former parent before it
    // joins the new one.
    _aimNode->removeFromParent();
    _target->addChild(_aimNode, kAimZOrder);
    // A clone is run so that the loaded action stays unused and can be copied again for the next
    // target.
    if (_aimAction)
        _aimNode->runAction(_aimAction->clone());
}

void UnitSniper::shoot()
{
    if (_target)
        getOwner()->forceShoot(_target, _shot);
}

void UnitSniper::releaseTarget()
{
    if (_aimNode)
    {
        // The mark comes off while the target is still referenced here; the reference goes last.
        _aimNode->stopAllActions();
        _aimNode->removeFromParent();
    }
    _target.reset();
}
