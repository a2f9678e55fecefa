#pragma once
// A factor on one of a hero's parameters ("health", "armor", "damage"), applied when the hero is made.
#include <string>

#include "game/unit/UnitSkill.h"

class UnitSkillRateParameter : public UnitSkill
{
public:
    TD_DECLARE_CREATE(UnitSkillRateParameter)
    bool init(const pugi::xml_node& element, Unit* owner);

    void update(float dt, Unit* unit) override {}
    virtual float getRate() const { return _rate; }
    virtual const std::string& getParameter() const { return _parameter; }

private:
    float _rate = 1;
    std::string _parameter;
};
