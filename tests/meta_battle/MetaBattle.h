#pragma once
// The game launched with the meta-game services of MetaLaunch (the record's clock fixed, the singletons
// made afresh) and the battle helpers of BattleLaunch: a test uses a screen from the title, goes back to
// the title and plays a level.
#include <string>

#include "tests/battle_scene/BattleLaunch.h"
#include "tests/meta_screens/MetaLaunch.h"

namespace td::test
{

class MetaBattle : public MetaScreensOf<BattleLaunch>
{
protected:
    // Launches without a window; with `tutorials` off the record says "usetutorial" no.
    bool launchMeta(bool tutorials = false);
    // The back key until the title is the top window again; true when it is.
    bool backToTitle();
    // A tap on the node at `path` under `root`, then frames for what it opens.
    void tap(engine::Node* root, const std::string& path);
};

}  // namespace td::test
