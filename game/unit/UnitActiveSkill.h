#pragma once
// A hero's active skill, fired by the player at a point of the map: it summons the skill's units there
// (paratroopers, a mine, an air strike) and, with "stopunit", keeps the hero standing for a while. A hero
// is told when the skill starts and stops executing (Unit::skillExecution).
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "game/unit/SkillHold.h"
#include "game/unit/UnitSkill.h"

class UnitActiveSkill : public UnitSkill
{
public:
    TD_DECLARE_CREATE(UnitActiveSkill)
    bool init(const pugi::xml_node& element, Unit* owner);

    // Aims the skill at the point; false (nothing happens) when a skill that is not melee is aimed away
    // from the roads of its unit's layer.
    virtual bool startExecution(const engine::Point& point);
    void update(float dt, Unit* unit) override;
    bool execution() override { return _executing; }
    virtual const std::string& getName() const { return _skillName; }
    bool isMelee() const { return _melee; }
    // The unit the skill summons.
    const std::string& getUnitName() const { return _unitName; }
    int getCount() const { return _tasks.count; }

private:
    void execute(Unit* unit);
    void stop(Unit* unit);
    void summon(Unit* unit);

    SkillHold _hold;
    bool _stopUnit = true;
    float _stopDuration = 0;
    Tasks _tasks;
    std::string _skillName;
    bool _executing = false;
    engine::Point _targetPoint;
    bool _melee = false;
    std::string _unitName;
};
