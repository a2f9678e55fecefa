#pragma once
// The game's music: short pieces of a few bars, the screen and battle ones made to loop.
#include <optional>
#include <string>
#include <vector>

#include "tools/art/Wave.h"

namespace art
{

class MusicLoops
{
public:
    // "mainmenu", "map", "gamepeace", "gamebattle", "victory", "defeat".
    static std::vector<std::string> names();
    // The piece, normalised; nothing for an unknown name.
    static std::optional<Wave> make(const std::string& name);
};

}  // namespace art
