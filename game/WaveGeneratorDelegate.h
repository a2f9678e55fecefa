#pragma once
// What the wave generator tells its board. The board implements it; tests use a fake.
#include <string>

#include "engine/base/Random.h"
#include "game/WaveInfo.h"
#include "game/unit/RouteSubType.h"

class WaveGeneratorDelegate
{
public:
    virtual ~WaveGeneratorDelegate() = default;

    // The pause before a wave begins (delay 0 before the first wave). Returns true when something was
    // shown that will resume the generator (a wave icon the player taps or whose countdown ends, or the
    // duel's layer after the delay): the generator then pauses until resume(). With false it goes on and
    // starts the wave in the next frame, so a battle without an interface never waits for an icon.
    virtual bool onPredelayWave(const WaveInfo& wave, float delay) = 0;
    virtual void onStartWave(const WaveInfo& wave) = 0;
    // A wave has spawned all its creeps.
    virtual void onFinishWave() = 0;
    // No wave is left.
    virtual void onFinishWaves() = 0;
    // Makes a creep of the wave on its route; a creep that is made gets `cost` as its bounty and `rate` as
    // its health multiplier (the generator's units rate times the creep's own).
    virtual void createCreep(const std::string& name, RouteSubType subType, unsigned routeIndex,
                             unsigned cost, float rate) = 0;
    // The generator the endless growth draws from: a board's own, so that two boards of a duel do not
    // share one sequence.
    virtual engine::Random48& random() { return engine::Random48::global(); }
};
