#pragma once
// The shipped battle sheet and the effects' frame lists on it, for tests of hit visuals; and the first
// visual of a kind on a headless layer.
#include <string>

#include "game/HeadlessBoardLayer.h"
#include "ml/ImageManager.h"
#include "tests/support/TestSupport.h"

namespace td::test
{

// Loads them into a fresh image manager.
inline void loadBattleSheets()
{
    Singlton<ImageManager>::reset();
    ImageManager::shared().load_plist(resourcePath("images/gamescene/units.plist"), "units");
    for (const char* list : {"splash", "fire2", "electro", "lighting", "healing.blue", "healing.red"})
        ImageManager::shared().load_plist(resourcePath(std::string("images/gamescene/") + list + ".plist"), list);
}

template <class T>
T* firstEffect(HeadlessBoardLayer& layer)
{
    for (const IntrusivePtr<ShootsEffectSprite>& effect : layer.getEffects())
        if (auto* found = dynamic_cast<T*>(effect.ptr()))
            return found;
    return nullptr;
}

}  // namespace td::test
