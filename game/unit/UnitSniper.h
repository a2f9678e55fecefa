#pragma once
// A skill that now and then aims at the newest creep in reach and fires one special shot at it: idle
// for "delay" seconds, aiming for "prepare" seconds (an aim mark on the target), the shot, then cooling
// for "colling" seconds.
#include "engine/node/Node.h"
#include "game/unit/UnitSkill.h"
#include "game/unit/mlEffect.h"

namespace engine
{
class Action;
}

class UnitSniper : public UnitSkill
{
public:
    enum class Phase
    {
        idle = 0,
        aiming = 1,
        cooling = 2,
    };

    TD_DECLARE_CREATE(UnitSniper)
    UnitSniper();
    ~UnitSniper() override;
    bool init(const pugi::xml_node& element, Unit* owner);

    void update(float dt, Unit* unit) override;
    // Aiming and cooling while a target is held.
    bool execution() override;
    void dropReferences() override { releaseTarget(); }

    Phase getPhase() const { return _phase; }
    Unit* getTarget() const { return _target.ptr(); }
    engine::Node* getAimNode() const { return _aimNode.ptr(); }

private:
    void aim(float dt);
    void captureTarget();
    void shoot();
    void releaseTarget();

    IntrusivePtr<Unit> _target;
    IntrusivePtr<engine::Action> _aimAction;
    IntrusivePtr<engine::Node> _aimNode;
    Phase _phase = Phase::idle;
    float _timer = 0;
    float _delay = 0;
    float _prepare = 0;
    float _cooling = 0;
    float _radius = 0;
    mlEffect _shot;
};
