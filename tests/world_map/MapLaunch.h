#pragma once
// The game launched as for the meta-game screens' tests, up to the world map, with helpers that tap the
// map's flags and buttons and win a battle with the automatic player.
#include <functional>

#include "engine/texture/TextureCache.h"
#include "scenes/map/MapLayer.h"
#include "tests/meta_screens/MetaLaunch.h"

class AutoPlayer;

namespace td::test
{

template <class Launch>
class MapLaunchOf : public MetaScreensOf<Launch>
{
protected:
    // Frames a battle at the automatic player's speed may take, at most.
    static constexpr int kBattleFrames = 60 * 120;

    void SetUp() override
    {
        MetaScreensOf<Launch>::SetUp();
        MapLayer::resetRun();
    }

    MapLayer* map() { return MapLayer::getMap(); }
    // The running scene's top window when it is a T.
    template <class T>
    T* top()
    {
        return dynamic_cast<T*>(this->topWindow());
    }
    // Frames until `done` (at most `frames`); true when it came.
    bool stepUntil(const std::function<bool()>& done, int frames)
    {
        for (int frame = 0; frame < frames && !done(); ++frame)
        {
            // Battles load their textures on the background loader: wait for it, not for the clock.
            engine::TextureCache::getInstance()->waitForLoader();
            this->step();
        }
        return done();
    }
};

class MapLaunch : public MapLaunchOf<TitleLaunch>
{
protected:
    // Launches (tutorials off) and opens the map; the map, or null.
    MapLayer* enterMap();
    void tapFlag(int index);
    // The automatic player (fast, lives that do not run out, once) plays the battle that is loading or
    // running; true when the map runs again afterwards.
    bool winBattle();
};

}  // namespace td::test
