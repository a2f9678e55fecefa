/*
 * Reads a factor and the name of its parameter; without a "rate" the factor is 1, which changes
 * nothing.
 */
#include "game/unit/UnitSkillRateParameter.h"

bool UnitSkillRateParameter::init(const pugi::xml_node& element, Unit* owner)
{
    if (!UnitSkill::init(element, owner))
        return false;
    _rate = number(element, "rate", 1);
    _parameter = element.attribute("parameter").as_string();
    return true;
}
