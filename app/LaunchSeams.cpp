#include "app/LaunchSeams.h"

#include <list>
#include <string>
#include <vector>

#include "engine/node/Scene.h"
#include "game/tower.h"
#include "scenes/lab/LaboratoryTowerItem.h"
#include "scenes/rewards/RouleteActivatorNode.h"
#include "support/Award.h"

namespace seams
{

void registerGameTypes()
{
    Award::bookTypes();
    AwardTowerUpgrade::setTowerNames(
        []
        {
            std::list<std::string> towers;
            mlTowersInfo::shared().fetch(towers);
            return std::vector<std::string>(towers.begin(), towers.end());
        });
    LaboratoryTowerItem::bookType();
    RouleteActivatorNode::bookType();
}

engine::Scene* createSplashScene()
{
    return nullptr;
}

}  // namespace seams
