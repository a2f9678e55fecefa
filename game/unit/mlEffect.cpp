/*
 * Works out what one unit's hit does to another and how the lasting part of it runs down.
 * applyEffects() combines the damager's positive half with this record's resistances and stores
 * the outcome in the negative half. From there computeExtendedDamage() and
 * computeMoveVelocityRate() read it without changing it, while update() shortens the timers.
 * Direct damage is computed separately and leaves no trace in the record.
 */
#include "game/unit/mlEffect.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "game/CatalogueReader.h"
#include "game/unit/Unit.h"

namespace
{

// A resistance divides the element damage; 0 or less would make it infinite or heal.
float resistance(const CatalogueReader& reader, const pugi::xml_node& node, const char* attribute)
{
    // A missing attribute gives 1, which leaves the damage unchanged.
    float value = reader.getFloat(node, attribute, 1, "effects/positive");
    if (value > 0)
        return value;
    reader.warn("effects/positive", std::string(attribute) + " must be above 0; using 1");
    return 1;
}

// One element of a hit: the longer time, the stronger rate, and the planned damage added to the total.
void applyElement(mlEffect::Negative::Damage& own, float& total, float rate, float time, float resist)
{
    // Rate 10 for 3 s against resistance 2 adds 15 to the total and sets a rate of 5. An equal
    // second hit makes the total 30 but leaves time and rate alone, so the total can exceed the
    // damage really dealt.
    total += std::max(0.f, rate * time / resist);
    own.timeLeft = std::max(0.f, std::max(own.timeLeft, time));
    own.rate = std::max(0.f, std::max(own.rate, rate / resist));
}

float burn(const mlEffect::Negative::Damage& element, float dt)
{
    // Only the time still left is charged: rate 5 with 0.1 s left in a frame of 0.25 s costs 0.5,
    // not 1.25. For the same dt this must be read before update() shortens the timer, or that last
    // part is lost.
    return element.rate * std::max(0.f, std::min(dt, element.timeLeft));
}

void tick(float& value, float dt)
{
    // Stopping at exactly 0 is what lets update() compare the timers with == 0.
    value = std::max(0.f, value - dt);
}

}  // namespace

void mlEffect::load(const pugi::xml_node& element, const std::string& source)
{
    loadPositive(element.child("positive"), source);
    loadNegative(element.child("negative"), source);
}

void mlEffect::loadPositive(const pugi::xml_node& node, const std::string& source)
{
    const CatalogueReader reader(source);
    const char* entry = "effects/positive";
    Positive& p = positive;
    p.damage = reader.getFloat(node, "damage", 0, entry);
    p.fireRate = reader.getFloat(node, "fireRate", 0, entry);
    p.iceRate = reader.getFloat(node, "iceRate", 0, entry);
    p.electroRate = reader.getFloat(node, "electroRate", 0, entry);
    p.velocityRate = reader.getFloat(node, "velocityRate", 1, entry);
    p.fireTime = reader.getFloat(node, "fireTime", 0, entry);
    p.iceTime = reader.getFloat(node, "iceTime", 0, entry);
    p.electroTime = reader.getFloat(node, "electroTime", 0, entry);
    p.velocityTime = reader.getFloat(node, "velocityTime", 0, entry);
    p.armor = reader.getFloat(node, "armor", 0, entry);
    p.fireResist = resistance(reader, node, "fireResist");
    p.electroResist = resistance(reader, node, "electroResist");
    p.iceResist = resistance(reader, node, "iceResist");
}

// Reads the slowing only; elements already burning keep their state.
void mlEffect::loadNegative(const pugi::xml_node& node, const std::string& source)
{
    const CatalogueReader reader(source);
    negative.moveRate = reader.getFloat(node, "velocityMoveRate", 1, "effects/negative");
    negative.moveTimeLeft = reader.getFloat(node, "velocityMoveTimeLeft", 0, "effects/negative");
}

void mlEffect::update(float dt)
{
    Negative& n = negative;
    tick(n.fire.timeLeft, dt);
    tick(n.ice.timeLeft, dt);
    tick(n.electro.timeLeft, dt);
    tick(n.moveTimeLeft, dt);
    if (n.fire.timeLeft == 0)
        n.fireTotal = 0;
    if (n.ice.timeLeft == 0)
        n.iceTotal = 0;
    if (n.electro.timeLeft == 0)
        n.electroTotal = 0;
}

// The damager's record is read during the call and no pointer to the unit is kept.
void mlEffect::applyEffects(const Unit* damager)
{
    TD_ASSERT(damager);
    applyEffects(damager->getEffect());
}

void mlEffect::applyEffects(const mlEffect& damager)
{
    const Positive& e = damager.positive;
    const Positive& own = positive;
    Negative& n = negative;
    // The rates and times come from the damager, the resistance from the unit that is hit.
    applyElement(n.ice, n.iceTotal, e.iceRate, e.iceTime, own.iceResist);
    applyElement(n.fire, n.fireTotal, e.fireRate, e.fireTime, own.fireResist);
    applyElement(n.electro, n.electroTotal, e.electroRate, e.electroTime, own.electroResist);
    // Slowing does not add up: the longer time and the smaller factor win. With 0.8 in force, a
    // hit of 0.5 gives 0.5, and a later 0.7 changes nothing.
    n.moveTimeLeft = std::max(n.moveTimeLeft, e.velocityTime);
    n.moveRate = std::max(0.f, std::min(n.moveRate, e.velocityRate));
}

float mlEffect::computeDamage(const Unit* damager) const
{
    TD_ASSERT(damager);
    return computeDamage(damager->getEffect());
}

float mlEffect::computeDamage(const mlEffect& damager) const
{
    // Armour is subtracted, not divided by: damage 10 against armour 4 gives 6, against armour 12
    // gives 0.
    return std::max(0.f, damager.positive.damage - positive.armor);
}

float mlEffect::computeMoveVelocityRate() const
{
    // The stored factor outlives its timer, so the timer decides whether it counts.
    return negative.moveTimeLeft > 0 ? std::max(0.f, negative.moveRate) : 1.f;
}

float mlEffect::computeExtendedDamage(float dt) const
{
    return std::max(0.f, burn(negative.fire, dt) + burn(negative.ice, dt) + burn(negative.electro, dt));
}

void mlEffect::copyFrom(const mlEffect& other)
{
    // The owner is left out so that getUnit() still names the unit this record belongs to.
    negative = other.negative;
    positive = other.positive;
}

void mlEffect::clear()
{
    // The positive half stays, so the unit keeps its own damage, armour and resistances. The
    // totals are not touched here; the next update() zeroes them because the times are 0.
    negative.moveRate = 1;
    negative.moveTimeLeft = 0;
    negative.fire = {};
    negative.ice = {};
    negative.electro = {};
}
