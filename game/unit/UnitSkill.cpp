#include "game/unit/UnitSkill.h"

bool UnitSkill::init(const pugi::xml_node& element, Unit* owner)
{
    if (!owner)
        return false;
    _owner = owner;
    _onlyState = element.attribute("onlystate").as_string();
    _needUnitSkill = element.attribute("unitskill").as_string();
    _needUnitSkillLevel = element.attribute("unitskilllevel").as_int(0);
    return true;
}
