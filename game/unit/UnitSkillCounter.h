#pragma once
// A skill that switches on after so many hits or seconds and off again after so many more: a shield
// (the owner takes its value times the damage) or rage (the owner deals its value times the damage).
#include <string>

#include "game/unit/UnitSkill.h"

class UnitSkillCounter : public UnitSkill
{
public:
    // Counts down from its initial value; enabled only when its attribute is given.
    template <class T>
    struct Counter
    {
        bool enabled = false;
        T initial{};
        T current{};

        // When enabled: current -= x; true (and back to the initial value) when it has run out.
        bool action(T x)
        {
            if (!enabled)
                return false;
            current -= x;
            if (current > 0)
                return false;
            current = initial;
            return true;
        }
        void reset() { current = initial; }
    };

    TD_DECLARE_CREATE(UnitSkillCounter)
    bool init(const pugi::xml_node& element, Unit* owner);

    void update(float dt, Unit* unit) override;
    void onDamage(float amount) override;
    virtual float getValue() const { return _value; }
    virtual const std::string& getType() const { return _type; }
    bool isActive() const { return _active; }

private:
    template <class T>
    Counter<T> counter(const pugi::xml_node& element, const char* attribute) const;
    void fired(bool fired);
    void execute();
    void executeBack();

    bool _active = false;
    Counter<int> _hitsToActivate;
    Counter<float> _secondsToActivate;
    Counter<int> _hitsToDeactivate;
    Counter<float> _secondsToDeactivate;
    float _value = 0;
    std::string _type;
};
