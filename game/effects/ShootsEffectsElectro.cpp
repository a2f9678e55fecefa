/*
 * Shows looping sparks on a unit and supplies the rules for worn visuals in general. A derived
 * init prepares the look and then calls wear, which enters the visual in the registry of its kind;
 * after that lasts decides on each advance whether it stays, and leave takes it out again.
 */
#include "game/effects/ShootsEffectsElectro.h"

#include "game/unit/Unit.h"

namespace
{
const float kResistant = 1.01f;
const float kNoTotal = 0.001f;
}  // namespace

ShootsEffectsElectro::~ShootsEffectsElectro()
{
    leave();
}

// Runs from onFinish and again from the destructor; the cleared _registry makes the second call do
// nothing.
void ShootsEffectsElectro::leave()
{
    if (!_registry)
        return;
    auto entry = _registry->find(_target.ptr());
    // After the registry was emptied, the unit may have a newer visual entered; that entry must
    // stay.
    if (entry != _registry->end() && entry->second == this)
        _registry->erase(entry);
    _registry = nullptr;
}

ShootsEffectsElectro::Worn& ShootsEffectsElectro::worn()
{
    static Worn units;
    return units;
}

ShootsEffectsElectro::Size ShootsEffectsElectro::sizeOf(const Unit* target)
{
    return target->extra().electroSize == "big" ? Size::big : Size::small;
}

bool ShootsEffectsElectro::init(Unit* target)
{
    const char* prefix = sizeOf(target) == Size::big ? "electro::electro_tank_" : "electro::electro_man_";
    if (!initWithFrames(frames(prefix, 4), 0.1f, true))
        return false;
    setScale(target->extra().electroScale);
    // Comes last, because wear already calls the virtual place and depth.
    return wear(target, worn());
}

bool ShootsEffectsElectro::wear(Unit* target, Worn& registry)
{
    if (!target || registry.count(target) != 0)
        return false;
    _target = target;
    // Tested before registering, so a refused visual leaves no entry behind.
    if (!lasts())
    {
        _target.reset();
        return false;
    }
    registry[target] = this;
    _registry = &registry;
    follow();
    return true;
}

bool ShootsEffectsElectro::lasts() const
{
    return _target && _target->getParent() && _target->getCurrentHealth() > 0 && elementLasts();
}

bool ShootsEffectsElectro::elementLasts() const
{
    const mlEffect& effect = _target->getEffect();
    return effect.positive.electroResist <= kResistant && effect.negative.electroTotal > kNoTotal;
}

engine::Point ShootsEffectsElectro::place() const
{
    return _target->extra().electroPosition;
}

void ShootsEffectsElectro::follow()
{
    setPosition(_target->getPosition() + place());
    setLocalZOrder(depth());
}
