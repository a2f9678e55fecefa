#pragma once
// A waves element of a level file ("waves", "waves_hard" or "waves_survival").
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "game/WaveInfo.h"

struct WaveList
{
    // The predelay of waves that give none.
    float defaultPredelay = 0;
    // The starting units rate.
    float rate = 1;
    // The factor applied to the units rate after each wave.
    float rateIncrement = 1;
    // The growth of endless waves when the wave before the last holds no creeps.
    float stretch = 1.5f;
    // Indexed in order; development waves only in test mode.
    std::vector<WaveInfo> waves;
};

// Bad data is logged with the file and the wave and falls back: a wave without creeps, or of count
// copies of a creep without a name, is left out; an entry without a name is left out; a health rate that
// is not above 0 is 1; a negative score or route index is 0.
WaveList readWaves(const pugi::xml_node& waves, const std::string& file, bool testMode);
