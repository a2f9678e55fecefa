#pragma once
// The meta-game screens by the callback descriptions that open them: "laboratory" (the list or the card
// laboratory, by "labversion"), "laboratory2", "heroes" and "heroes2" (the hero room), "itemshop",
// "daily_reward", "roulete" and "slotmachine". The world map opens them through here, and so does the
// title's meta-game menu until the map exists.
#include <string>

#include "ml/IntrusivePtr.h"

namespace engine
{
class Layer;
}

class MetaScreens
{
public:
    static bool knows(const std::string& description);
    // The screen, not pushed yet; empty for an unknown description or a screen that cannot be built.
    static IntrusivePtr<engine::Layer> build(const std::string& description);
    // Builds the screen, pushes it onto the running scene and reports the opening to the tutorials.
    static bool open(const std::string& description);
};
