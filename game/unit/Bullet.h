#pragma once
// A unit that flies from its shooter to a target, on a straight line or an arc, and delivers the
// shooter's hit when it arrives close enough. Its file keeps it in readyfire while it flies; the hit
// happens when it enters death, and it is removed when its death state ends, hit or miss.
#include <string>

#include "game/unit/Unit.h"

class Bullet : public Unit
{
public:
    enum class Trajectory
    {
        line = 0,
        parabolic = 1,
    };

    TD_DECLARE_CREATE(Bullet)
    Bullet() = default;

    // `path` is the full path of the bullet's unit file; the bullet starts at `launchPoint`.
    bool init(GameBoard* board, const std::string& path, Unit* shooter, Unit* target, float rotation,
              const engine::Point& launchPoint);
    bool setProperty(const std::string& name, const std::string& value) override;
    using Unit::setProperty;
    void clear() override;
    void dropReferences() override;
    // Bullets fire nothing themselves.
    void on_shoot(unsigned index) override {}
    void readyfire_update(float dt) override;
    // The impact.
    void on_die() override;
    // A file that leads nowhere out of death would keep the bullet on the field: it leaves when its
    // death time has run out.
    void die_update(float dt) override;
    Unit* getDamageOwner() override;

    Unit* getShooter() const { return _shooter.ptr(); }
    Unit* getTarget() const { return _target.ptr(); }
    const engine::Point& getTargetPoint() const { return _targetPoint; }
    Trajectory getTrajectory() const { return _trajectory; }
    float getParabolicDuration() const { return _parabolicDuration; }

private:
    engine::Point bodyPartPoint() const;
    engine::Point aimOffset();
    engine::Point flyLine(float dt, bool& arrived);
    engine::Point flyArc(float dt, bool& arrived);
    void stickIntoTarget();
    float randomMinus1To1();

    std::string _bodyPart;
    Trajectory _trajectory = Trajectory::line;
    IntrusivePtr<Unit> _shooter;
    IntrusivePtr<Unit> _target;
    engine::Point _startPoint;
    engine::Point _targetPoint;
    engine::Point _aimOffset;
    bool _steering = false;
    bool _stuck = false;
    float _parabolicHeight = 0;
    float _elapsed = 0;
    float _parabolicDuration = 0.5f;
};
