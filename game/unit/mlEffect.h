#pragma once
// The effect record every unit carries: what its hits do to others (the positive half: direct damage,
// elements, slowing, and the armour and resistances it has itself) and what is being done to it now
// (the negative half: slowing and burning, freezing or shock over time).
#include <string>

#include <pugixml.hpp>

class Unit;

class mlEffect
{
public:
    struct Negative
    {
        // An element burning now.
        struct Damage
        {
            float timeLeft = 0;
            float rate = 0;
        };

        float moveRate = 1;
        float moveTimeLeft = 0;
        Damage fire;
        Damage ice;
        Damage electro;
        // The planned element damage of the current episode (tints and worn visuals read them).
        float fireTotal = 0;
        float iceTotal = 0;
        float electroTotal = 0;
    };

    struct Positive
    {
        float damage = 0;
        float armor = 0;
        float fireRate = 0;
        float iceRate = 0;
        float electroRate = 0;
        float velocityRate = 1;
        float fireTime = 0;
        float iceTime = 0;
        float electroTime = 0;
        float velocityTime = 1;
        // Divisors of the element damage the owner takes.
        float fireResist = 1;
        float electroResist = 1;
        float iceResist = 1;
    };

    explicit mlEffect(Unit* owner = nullptr) : _owner(owner) {}

    // Reads an "effects" element; a missing child reads as all defaults. `source` names the file in
    // log lines: a malformed number keeps the default, a resistance not above 0 becomes 1.
    void load(const pugi::xml_node& element, const std::string& source = std::string());
    // Advances the timers; an element that runs out forgets its total.
    void update(float dt);
    // Takes on the damager's elements and slowing (the damager must not be null).
    void applyEffects(const Unit* damager);
    void applyEffects(const mlEffect& damager);
    // Direct damage of one hit by the damager: its damage less this record's armour, not below 0.
    float computeDamage(const Unit* damager) const;
    float computeDamage(const mlEffect& damager) const;
    // The factor of the walking speed: the slowing while it lasts, else 1.
    float computeMoveVelocityRate() const;
    // Element damage due for a frame of dt seconds.
    float computeExtendedDamage(float dt) const;
    // Every value but the owner.
    void copyFrom(const mlEffect& other);
    // Ends slowing and elements.
    void clear();
    void setUnit(Unit* owner) { _owner = owner; }
    Unit* getUnit() const { return _owner; }

    Negative negative;
    Positive positive;

private:
    void loadPositive(const pugi::xml_node& element, const std::string& source);
    void loadNegative(const pugi::xml_node& element, const std::string& source);

    Unit* _owner = nullptr;
};
