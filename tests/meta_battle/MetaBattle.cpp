#include "tests/meta_battle/MetaBattle.h"

#include "scenes/MainGS.h"
#include "scenes/map/MapLayer.h"

namespace td::test
{

bool MetaBattle::launchMeta(bool tutorials)
{
    useTutorials(tutorials);
    return launch();
}

bool MetaBattle::backToTitle()
{
    // The meta-game screens open over the world map, from which the next battle starts.
    auto atRest = [this]
    {
        engine::Layer* top = topWindow();
        return dynamic_cast<MapLayer*>(top) != nullptr || dynamic_cast<MainGS*>(top) != nullptr;
    };
    for (int i = 0; i < 6 && !atRest(); ++i)
    {
        pressBack();
        step(kSettle);
    }
    return atRest();
}

void MetaBattle::tap(engine::Node* root, const std::string& path)
{
    tapNode(root, path);
    step(kSettle);
}

}  // namespace td::test
