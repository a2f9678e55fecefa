#pragma once
// A paratrooper: it guards a base point on the road, walks up to the creeps that come within its reach
// of the base, holds them (a held creep stops once the paratrooper stands within the creep's own
// reach) and fights them, and walks back when none is left. Creeps it lets go of walk on.
#include <vector>

#include "game/unit/Unit.h"

class UnitDesant : public Unit
{
public:
    // Within this distance of its base a paratrooper does not walk back.
    static constexpr float kBaseNearness = 10;

    TD_DECLARE_CREATE(UnitDesant)
    UnitDesant() = default;

    // A candidate must be within the paratrooper's reach of its base, not of where it stands.
    bool checkTargetByRadius(const Unit* target) const override;
    // Takes the board's choice: holds up to maxTargets creeps and fights the first once beside it.
    void capture_targets(const Targets& targets) override;
    bool setProperty(const std::string& name, const std::string& value) override;
    using Unit::setProperty;
    // The held creeps walk on.
    void on_die() override;
    void dropReferences() override;

    virtual const engine::Point& getBasePosition() const { return _basePosition; }
    virtual void setBasePosition(const engine::Point& position) { _basePosition = position; }
    // From where it stands to its base.
    void buildRouteToBase(std::vector<engine::Point>& out) const;
    // From where it stands to the near side of the first held creep, level with it.
    void buildRouteToTarget(std::vector<engine::Point>& out) const;
    // It stands beside the first held creep: within the hand radius and the hand sector of the
    // horizontal on either side.
    bool isNearestTarget() const;
    bool isNearestBase() const;
    // Lets go of every held creep: each loses its targets and walks on (at death, and when the
    // paratrooper's time on the field is up).
    void releaseTargets();
    const Targets& getHeldTargets() const { return _held; }
    float getHandRadius() const { return _handRadius; }
    float getHandRadiusSector() const { return _handRadiusSector; }

private:
    // Drops the held creeps that finished their route, died or were not chosen again; a creep let go of
    // alive walks on.
    void dropLostTargets(const Targets& chosen);
    void walk(const std::vector<engine::Point>& route);

    float _handRadius = 60;
    float _handRadiusSector = 30;
    Targets _held;
    engine::Point _basePosition;
};
