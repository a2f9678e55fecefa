#pragma once
// The game's sound effects, each synthesised from a recipe of tones and noise.
#include <optional>
#include <string>
#include <vector>

#include "tools/art/Wave.h"

namespace art
{

class SoundEffects
{
public:
    // The base names of the effects ("Click", "howitzer_shoot", ...), in recipe order.
    static std::vector<std::string> names();
    // The effect, normalised; nothing for an unknown name.
    static std::optional<Wave> make(const std::string& name);
};

}  // namespace art
