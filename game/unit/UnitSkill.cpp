/*
 * Reads the attributes and event lists that skills share from the XML of a unit file, and supplies
 * the checks they use while running. A derived init has to call UnitSkill::init first and go on
 * only if it succeeds, because number and eventList reach the file's name through the owner stored
 * there.
 */
#include "game/unit/UnitSkill.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "game/CatalogueReader.h"
#include "game/unit/Unit.h"
#include "ml/Conversions.h"
#include "ml/Split.h"
#include "ml/events/EventsList.h"
#include "ml/loadxml/Macros.h"
#include "ml/loadxml/xmlLoader.h"

bool UnitSkill::init(const pugi::xml_node& element, Unit* owner)
{
    if (!owner)
        return false;
    _owner = owner;
    _onlyState = element.attribute("onlystate").as_string();
    _needUnitSkill = element.attribute("unitskill").as_string();
    _needUnitSkillLevel = CatalogueReader(owner->getFile()).getInt(element, "unitskilllevel", 0, element.name());
    return true;
}

UnitSkill::Tasks UnitSkill::tasks(const pugi::xml_node& element) const
{
    Tasks read;
    read.events = eventList(element, "eventlist");
    read.stopEvents = eventList(element, "eventlistonstop");
    // The number is cut to a whole one, so 2.9 allows 2 uses; a missing attribute gives -1, which
    // Tasks::use does not count down.
    read.count = static_cast<int>(number(element, "count", -1));
    read.onlyStates = names(element, "onlystates");
    return read;
}

float UnitSkill::number(const pugi::xml_node& element, const char* attribute, float fallback) const
{
    return CatalogueReader(_owner->getFile()).getFloat(element, attribute, fallback, element.name());
}

bool UnitSkill::flag(const pugi::xml_node& element, const char* attribute, bool fallback) const
{
    const pugi::xml_attribute value = element.attribute(attribute);
    // Only a missing attribute takes the fallback; one that is present but empty is still parsed.
    return value ? strTo<bool>(xmlLoader::macros::parse(value.as_string())) : fallback;
}

std::vector<std::string> UnitSkill::names(const pugi::xml_node& element, const char* attribute)
{
    std::vector<std::string> out;
    split(out, element.attribute(attribute).as_string(), ',');
    // Empty pieces are removed, so "a,,b" gives two names and a missing attribute gives an empty
    // list, which allowedIn takes as no restriction.
    out.erase(std::remove(out.begin(), out.end(), std::string()), out.end());
    return out;
}

IntrusivePtr<EventsList> UnitSkill::eventList(const pugi::xml_node& element, const char* child) const
{
    const pugi::xml_node entries = element.child(child);
    if (!entries)
        return nullptr;
    IntrusivePtr<EventsList> list = EventsList::create();
    for (pugi::xml_node description : entries.children())
    {
        // Text between the elements can be a child node too; it is passed over without a log line.
        if (description.type() != pugi::node_element)
            continue;
        if (IntrusivePtr<EventBase> event = xmlLoader::load_event(description))
            list->push_back(event);
        else
            engine::log("%s: event [%s] in [%s] of skill [%s] is no event kind; skipped", _owner->getFile().c_str(),
                        description.name(), child, element.name());
    }
    return list;
}

void UnitSkill::run(EventsList* list, Unit* unit)
{
    if (list && unit)
        list->execute(unit);
}

const std::string& UnitSkill::stateName(const Unit* unit)
{
    // The function returns a reference, so the empty name has to outlive the call.
    static const std::string kNone;
    return unit && unit->current_state() ? unit->current_state()->get_string_name() : kNone;
}

bool UnitSkill::allowedIn(const std::vector<std::string>& states, const Unit* unit)
{
    // A unit without a current state has an empty name, which names() does not yield, so only an
    // empty list read by it lets such a unit through.
    return states.empty() || std::find(states.begin(), states.end(), stateName(unit)) != states.end();
}
