// The battle launched from the title through the loading scene, and what the battle scene is made of.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "ml/NodeHelpers.h"
#include "scenes/gamegs/BoxMenu.h"
#include "scenes/gamegs/LoadLevelScene.h"
#include "scenes/gamegs/MenuItemCooldown.h"
#include "tests/battle_scene/BattleLaunch.h"
#include "scenes/gamegs/WaveIcon.h"

namespace td::test
{
namespace
{

class BattleSceneTest : public BattleLaunch
{
};

TEST_F(BattleSceneTest, TheLevelListLaunchesTheBattleThroughTheLoadingScene)
{
    ASSERT_TRUE(launchBattle(0));
    EXPECT_EQ(battle().getName(), "gameScene");
    EXPECT_EQ(layer().getName(), "gamelayer");
    EXPECT_EQ(battle().getMainLayer(), &layer());
    ASSERT_NE(LoadLevelScene::getInstance(), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 3u);
    EXPECT_EQ(layer().getMainLayer()->getName(), "mainlayer");
    EXPECT_EQ(layer().getObjectsNode()->getParent(), layer().getMainLayer());
    EXPECT_EQ(layer().getTowerPlaces().size(), 6u);
    EXPECT_EQ(interface().getTouchMode(), GameInterface::touch_normal);
}

}  // namespace
}  // namespace td::test
