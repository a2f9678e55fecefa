#pragma once
// A behaviour declared in a unit file that runs beside the unit's state machine (shields, healing,
// timed events, sniping). The board runs the skills of a unit before the unit's own update.
#include <string>

#include <pugixml.hpp>

#include "engine/base/Ref.h"

class Unit;

class UnitSkill : public engine::Ref
{
public:
    ~UnitSkill() override = default;
    virtual void update(float dt, Unit* unit) = 0;
    // Every direct hit on the owner, also one of 0.
    virtual void onDamage(float amount) {}
    // True while the skill holds the unit: the unit then skips the rest of its update.
    virtual bool execution() { return false; }
    // The name of the only state in which the skill runs; empty: every state.
    virtual const std::string& getOnlyState() const { return _onlyState; }
    virtual const std::string& getNeedUnitSkill() const { return _needUnitSkill; }
    virtual int getNeedUnitSkillLevel() const { return _needUnitSkillLevel; }

    Unit* getOwner() const { return _owner; }

protected:
    UnitSkill() = default;
    // Reads "onlystate", "unitskill" and "unitskilllevel"; false without an owner.
    bool init(const pugi::xml_node& element, Unit* owner);

private:
    Unit* _owner = nullptr;
    std::string _onlyState;
    std::string _needUnitSkill;
    int _needUnitSkillLevel = 0;
};
