#pragma once
// The game's resources and catalogues loaded as at launch, on a scratch player record whose towers all
// stand at one laboratory level. The scratch folder goes when this does.
#include <string>
#include <vector>

#include "game/GameMode.h"

class SimulatorContent
{
public:
    SimulatorContent() = default;
    ~SimulatorContent();
    SimulatorContent(const SimulatorContent&) = delete;
    SimulatorContent& operator=(const SimulatorContent&) = delete;

    // False with the reason when the scratch record cannot be made.
    bool prepare(const std::string& resources, int lab, std::string& error);
    // The level file of that board index holds a map with waves for the mode.
    static bool levelExists(int level, GameMode mode);

private:
    static void warmUnitFiles(const std::string& root);

    std::string _scratch;
};
