/*
 * Maps the "type" of an effect description to the visuals that draw it. ShootsEffectsCreate parses
 * the description through a cache, lets the matching classes create their nodes and returns those
 * that came about; placing them on the map is left to the caller. ShootsEffectsClear resets the
 * state the visuals share between hits.
 */
#include "game/effects/ShootsEffects.h"

#include <map>
#include <set>

#include "engine/base/Log.h"
#include "game/effects/ShootsEffectHealing.h"
#include "game/effects/ShootsEffectLaser.h"
#include "game/effects/ShootsEffectsBullet.h"
#include "game/effects/ShootsEffectsElectro.h"
#include "game/effects/ShootsEffectsFire.h"
#include "game/effects/ShootsEffectsFreezing.h"
#include "game/effects/ShootsEffectsIce.h"
#include "game/effects/ShootsEffectsLighting.h"
#include "game/unit/Unit.h"
#include "ml/ParamCollection.h"

namespace
{
// Descriptions are read once: every hit of a tower passes the same one.
std::map<std::string, ParamCollection>& descriptions()
{
    static std::map<std::string, ParamCollection> parsed;
    return parsed;
}

// Keyed by the exact text, so the same parameters in another order are parsed and kept separately.
// The reference holds until ShootsEffectsClear empties the map; later insertions do not move it.
const ParamCollection& parsed(const std::string& description)
{
    auto found = descriptions().find(description);
    if (found == descriptions().end())
        found = descriptions().emplace(description, ParamCollection(description)).first;
    return found->second;
}

// A create may give null, for example when a unit already wears the visual; dropping nulls here
// means callers need not check the nodes.
template <class T>
void add(ShootsEffectNodes& out, const IntrusivePtr<T>& node)
{
    if (node)
        out.push_back(node.ptr());
}

void logUnknownOnce(const std::string& description)
{
    static std::set<std::string> logged;
    if (logged.insert(description).second)
        engine::log("effects: [%s] names no kind of visual; nothing is drawn", description.c_str());
}
}  // namespace

ShootsEffectNodes ShootsEffectsCreate(Unit* shooter, Unit* target, const std::string& description)
{
    ShootsEffectNodes made;
    // Checked before parsing, so an empty description is not logged as an unknown one.
    if (description.empty() || !shooter || !target)
        return made;
    const ParamCollection& params = parsed(description);
    const std::string type = params.get("type");
    if (type == "bullet")
        add(made, ShootsEffectsBullet::create(target));
    else if (type == "laser")
        add(made, ShootsEffectLaser::create(shooter, target, params));
    else if (type == "lighting")
    {
        // Two independent visuals: the sparks join only if the target is already shocked and wears
        // none, so the hit's effect has to be on the unit before this call.
        add(made, ShootsEffectsLighting::create(shooter, target, params));
        add(made, ShootsEffectsElectro::create(target));
    }
    else if (type == "fire")
        add(made, ShootsEffectsFire::create(target));
    else if (type == "freezing")
        add(made, ShootsEffectsFreezing::create(target, params));
    else if (type == "ice")
        for (const IntrusivePtr<ShootsEffectsIce>& piece : ShootsEffectsIce::create(shooter))
            add(made, piece);
    else if (type == "medic")
        add(made, ShootsEffectHealing::create(target, params));
    else
        logUnknownOnce(description);
    return made;
}

void ShootsEffectsClear()
{
    // The records hold plain pointers. A visual still alive after this finds no entry of its own
    // when it ends, which its leave() allows for.
    ShootsEffectsElectro::worn().clear();
    ShootsEffectsFire::worn().clear();
    ShootsEffectsFreezing::worn().clear();
    ShootsEffectsIce::pieces().clear();
    ShootsEffectSprite::forgetFrames();
    descriptions().clear();
    // The same seed the generator starts with, so the scatter after a clear repeats that of a
    // fresh start.
    ShootsEffectSprite::random().seed48(1);
}
