#pragma once
// Sparks on a shocked unit. Also the base of the visuals a unit wears while an element works on it
// (burning, freezing): one per unit of each kind, following it, gone with it or when the element ends.
#include <map>

#include "engine/base/Types.h"
#include "game/effects/ShootsEffectSprite.h"

class Unit;

class ShootsEffectsElectro : public ShootsEffectSprite
{
public:
    enum class Size
    {
        big = 0,
        small = 1,
    };
    // The units that wear a visual of one kind.
    using Worn = std::map<const Unit*, const ShootsEffectsElectro*>;

    // Null when the unit wears sparks already or is not shocked.
    TD_DECLARE_CREATE(ShootsEffectsElectro)
    ShootsEffectsElectro() = default;
    ~ShootsEffectsElectro() override;
    bool init(Unit* target);

    static Worn& worn();
    static Size sizeOf(const Unit* target);
    Unit* getTarget() const { return _target.ptr(); }

protected:
    // Puts the visual on the target when the target wears none of its kind and the element works on it.
    bool wear(Unit* target, Worn& registry);
    // The target is on the map and alive, and the element still works on it.
    bool lasts() const override;
    virtual bool elementLasts() const;
    void follow() override;
    // Where on the target the visual sits, and its depth.
    virtual engine::Point place() const;
    virtual int depth() const { return 9999; }
    // Leaves the units that wear one.
    void onFinish() override { leave(); }

private:
    void leave();

    IntrusivePtr<Unit> _target;
    Worn* _registry = nullptr;
};
