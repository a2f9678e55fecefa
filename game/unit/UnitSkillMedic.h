#pragma once
// A creep that now and then stops to heal the damaged creeps around it: every "frequence" seconds it
// heals up to "maxtargets" of them by "health" each and stands still for "duration" seconds.
#include <set>
#include <string>

#include "game/unit/SkillHold.h"
#include "game/unit/UnitSkill.h"

class UnitSkillMedic : public UnitSkill
{
public:
    TD_DECLARE_CREATE(UnitSkillMedic)
    bool init(const pugi::xml_node& element, Unit* owner);

    void update(float dt, Unit* unit) override;
    // The medic stands still for its duration after healing.
    bool execution() override { return _executing; }

private:
    void execute(Unit* unit);
    void stop(Unit* unit);
    // A creep the medic may heal now.
    bool heals(const Unit* creep) const;

    float _radius = 0;
    float _frequency = 0;
    float _heal = 0;
    float _duration = 0;
    SkillHold _hold;
    int _maxTargets = 0;
    std::string _effectDescription;
    std::set<std::string> _units;
    bool _executing = false;
    // The medic was walking when it stopped to heal.
    bool _wasWalking = false;
};
