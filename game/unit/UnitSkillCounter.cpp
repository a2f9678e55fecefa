/*
 * Switches a skill on and off by two pairs of countdowns, each with one for hits and one for
 * seconds. Hits from onDamage and time from update go to the pair for the present state, and
 * whichever runs out first flips the state through fired.
 */
#include "game/unit/UnitSkillCounter.h"

#include "game/unit/Unit.h"

bool UnitSkillCounter::init(const pugi::xml_node& element, Unit* owner)
{
    if (!UnitSkill::init(element, owner))
        return false;
    _hitsToActivate = counter<int>(element, "damage");
    _secondsToActivate = counter<float>(element, "time");
    _hitsToDeactivate = counter<int>(element, "damageactive");
    _secondsToDeactivate = counter<float>(element, "timeactive");
    _value = number(element, "skillvalue", 0);
    _type = element.attribute("skilltype").as_string();
    return true;
}

template <class T>
UnitSkillCounter::Counter<T> UnitSkillCounter::counter(const pugi::xml_node& element, const char* attribute) const
{
    Counter<T> made;
    // Presence alone enables the counter, so a given value of 0 runs out at the first hit or
    // update.
    made.enabled = static_cast<bool>(element.attribute(attribute));
    made.initial = made.current = static_cast<T>(number(element, attribute, 0));
    return made;
}

void UnitSkillCounter::update(float dt, Unit* unit)
{
    fired((_active ? _secondsToDeactivate : _secondsToActivate).action(dt));
}

void UnitSkillCounter::onDamage(float amount)
{
    // Each hit counts as 1 whatever its amount: with "damage" at 3 the counter goes 2, 1, 0 and
    // the third hit switches the skill on.
    fired((_active ? _hitsToDeactivate : _hitsToActivate).action(1));
}

void UnitSkillCounter::fired(bool fired)
{
    if (!fired)
        return;
    if (_active)
        executeBack();
    else
        execute();
}

void UnitSkillCounter::execute()
{
    _active = true;
    getOwner()->skillActivated(this);
}

void UnitSkillCounter::executeBack()
{
    // Only the counter that fired has reset itself; the other may be partly used up and would
    // shorten the next active spell.
    _hitsToDeactivate.reset();
    _secondsToDeactivate.reset();
    _active = false;
    getOwner()->skillDeactivated(this);
}
