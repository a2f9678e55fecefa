/*
 * Ties the launch sequence to the game's own types and tutorials; its splash function returns
 * null, which makes the launch go straight to the main menu.
 */
#include "app/LaunchSeams.h"

#include <list>
#include <string>
#include <vector>

#include "engine/node/Scene.h"
#include "game/tower.h"
#include "scenes/gamegs/BattleTutorial.h"
#include "scenes/lab/LaboratoryTowerItem.h"
#include "scenes/rewards/RouleteActivatorNode.h"
#include "scenes/tutorial/TutorialManager.h"
#include "support/Award.h"

namespace seams
{

void registerGameTypes()
{
    Award::bookTypes();
    AwardTowerUpgrade::setTowerNames(
        []
        {
            // Runs when the names are asked for, not at booking, so it reflects the tower list of
            // that moment.
            std::list<std::string> towers;
            mlTowersInfo::shared().fetch(towers);
            return std::vector<std::string>(towers.begin(), towers.end());
        });
    LaboratoryTowerItem::bookType();
    RouleteActivatorNode::bookType();
}

void connectTutorials()
{
    setTutorialHandler([](const std::string& event) { TutorialManager::shared().dispatch(event); });
}

engine::Scene* createSplashScene()
{
    return nullptr;
}

}  // namespace seams
