#pragma once
// Ice crystals on the road around a freezing shooter, lasting its slowing time. One piece per crystal;
// a further shot while the shooter's crystals stand restarts their time instead of making new ones.
#include <map>
#include <vector>

#include "engine/base/Types.h"
#include "game/effects/ShootsEffectSprite.h"

class Unit;

class ShootsEffectsIce : public ShootsEffectSprite
{
public:
    // The pieces standing, by the id of the unit that made them.
    using Pieces = std::map<int, std::vector<ShootsEffectsIce*>>;

    // The crystals of a shot by the shooter; none when its crystals stand (their time restarts).
    static std::vector<IntrusivePtr<ShootsEffectsIce>> create(Unit* shooter);
    ShootsEffectsIce() = default;
    ~ShootsEffectsIce() override;
    bool init(int shooterId, const engine::Point& position, float lifetime);
    // The time begins again; a piece that has faded in stays in.
    void restart();

    static Pieces& pieces();
    // Points on rings round the shooter, out to its radius and squashed to half height, that lie on an
    // earth or sea road.
    static std::vector<engine::Point> crystalPoints(const Unit* shooter);

protected:
    void follow() override;
    void onFinish() override { leave(); }

private:
    // Leaves the pieces standing.
    void leave();

    int _shooterId = 0;
};
