#pragma once
// A behaviour declared in a unit file that runs beside the unit's state machine (shields, healing,
// timed events, sniping). The board runs the skills of a unit before the unit's own update.
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/base/Ref.h"
#include "ml/IntrusivePtr.h"
#include "ml/events/EventsList.h"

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
    // Lets go of the other units the skill holds (the owner leaves the battle).
    virtual void dropReferences() {}

    Unit* getOwner() const { return _owner; }

protected:
    UnitSkill() = default;
    // Reads "onlystate", "unitskill" and "unitskilllevel"; false without an owner.
    bool init(const pugi::xml_node& element, Unit* owner);

    // What a skill that runs event lists reads: its lists ("eventlist", "eventlistonstop"), how often it
    // may run ("count", below 0 for ever) and the states it runs in ("onlystates", empty: every state).
    struct Tasks
    {
        IntrusivePtr<EventsList> events;
        IntrusivePtr<EventsList> stopEvents;
        int count = -1;
        std::vector<std::string> onlyStates;

        // False when every use the count allows is spent; otherwise counts this one.
        bool use()
        {
            if (count == 0)
                return false;
            if (count > 0)
                --count;
            return true;
        }
    };
    Tasks tasks(const pugi::xml_node& element) const;

    // A number or flag of the element; a malformed value is logged with the owner's file.
    float number(const pugi::xml_node& element, const char* attribute, float fallback) const;
    bool flag(const pugi::xml_node& element, const char* attribute, bool fallback) const;
    // The names of a comma-separated attribute.
    static std::vector<std::string> names(const pugi::xml_node& element, const char* attribute);
    // The events of a child element of the skill, run in order; null when the child is missing.
    IntrusivePtr<EventsList> eventList(const pugi::xml_node& element, const char* child) const;
    static void run(EventsList* list, Unit* unit);
    // The name of the unit's current state; empty before its machine starts.
    static const std::string& stateName(const Unit* unit);
    // The states are empty or hold the unit's current state.
    static bool allowedIn(const std::vector<std::string>& states, const Unit* unit);

private:
    Unit* _owner = nullptr;
    std::string _onlyState;
    std::string _needUnitSkill;
    int _needUnitSkillLevel = 0;
};
