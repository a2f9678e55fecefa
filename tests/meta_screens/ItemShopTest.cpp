// The item shop driven by taps through the title: bonus items bought for gold, saved at once, the
// flying picture, the buttons of items too dear, and fast taps.
#include <gtest/gtest.h>

#include "game/mlUnitInfo.h"
#include "ml/MenuItem.h"
#include "ml/NodeHelpers.h"
#include "ml/ScrollMenu.h"
#include "ml/Text.h"
#include "scenes/itemshop/ItemShop.h"
#include "support/UserData.h"
#include "tests/meta_screens/MetaLaunch.h"

namespace td::test
{
namespace
{

class ItemShopTest : public MetaLaunch
{
protected:
    void SetUp() override
    {
        MetaLaunch::SetUp();
        ASSERT_TRUE(launchMeta());
    }
    // Null when no screen opened or it is of another type. Each test asserts this before anything
    // else, because `buy` and `poorShown` look for nodes under `shop`.
    ItemShop* openShop()
    {
        shop = openScreenAs<ItemShop>("itemshop");
        return shop;
    }
    mlMenuItem* buy(const std::string& item)
    {
        return getNodeByPath<mlMenuItem>(shop, "window/list/" + item + "/conteiner/main/menu/buy");
    }
    // The item needs a card in the list, as the node found is used at once without a null test.
    bool poorShown(const std::string& item)
    {
        return getNodeByPath(shop, "window/list/" + item + "/conteiner/main/poor")->isVisible();
    }

    ItemShop* shop = nullptr;
};

TEST_F(ItemShopTest, TheCardsShowTheCatalogueHighestNumberFirst)
{
    setGold(1000);
    ASSERT_NE(openShop(), nullptr);
    ScrollMenu* list = shop->getList();
    // Numbers run against positions: the medkit, number 3, is at position 0 and the bomb, number
    // 1, at position 2.
    ASSERT_EQ(list->getItemsCount(), 3u);
    EXPECT_EQ(list->getItem(0)->getName(), "bonus_medkit");
    EXPECT_EQ(list->getItem(2)->getName(), "bonus_bomb");
    EXPECT_EQ(shop->getCost("bonus_freeze"), 75);
    EXPECT_EQ(shop->getIndex("bonus_freeze"), 2);
    // An unknown name is answered with 0 for both cost and number, so 0 cannot be the number of a
    // real item.
    EXPECT_EQ(shop->getCost("no_such_item"), 0);
    EXPECT_EQ(shop->getIndex("no_such_item"), 0);
    EXPECT_EQ(getNodeByPath<Text>(shop, "window/list/bonus_freeze/conteiner/main/menu/buy/normal/cost")->getString(),
              "75");
    EXPECT_EQ(getNodeByPath<Text>(shop, "window/list/bonus_freeze/conteiner/name")->getString(), "Ice crystal");
}

TEST_F(ItemShopTest, ABoughtItemIsCountedAndPaidAndFliesToTheGold)
{
    setGold(125);
    ASSERT_NE(openShop(), nullptr);
    tapAt(centreOf(buy("bonus_bomb")));
    // Three steps are enough for the purchase and its saving, yet few enough to catch the picture
    // still in flight.
    step(3);
    EXPECT_EQ(UserData::shared().bonusitem_count(1), 1);
    // The bomb costs 50: 125 - 50 = 75.
    EXPECT_EQ(gold(), 75);
    EXPECT_EQ(savedValue("bonusitem1"), "1");
    EXPECT_EQ(savedValue("scores_1"), "75");
    EXPECT_EQ(getNodeByPath<Text>(shop, "window/list/bonus_bomb/conteiner/main/count")->getString(), "You have: 1");
    // The picture is a direct child of the scene, not of the shop, and is recognised by its
    // z-order of 1000. Each comparison adds 0 or 1, so the sum counts such children.
    int flying = 0;
    for (engine::Node* child : scene().getChildren())
        flying += child->getLocalZOrder() == 1000;
    EXPECT_EQ(flying, 1);
    step(60);
    for (engine::Node* child : scene().getChildren())
        EXPECT_NE(child->getLocalZOrder(), 1000) << "the flying picture is gone";
}

TEST_F(ItemShopTest, WithExactlyThePriceTheGoldReachesZeroAndDearerItemsTurnDisabled)
{
    // Exactly the bomb's price and 25 short of the freeze's 75, so both sides of the price check
    // are seen at once.
    setGold(50);
    ASSERT_NE(openShop(), nullptr);
    EXPECT_TRUE(buy("bonus_bomb")->isEnabled());
    EXPECT_FALSE(buy("bonus_freeze")->isEnabled());
    EXPECT_TRUE(poorShown("bonus_freeze"));
    tapAt(centreOf(buy("bonus_bomb")));
    step(kSettle);
    EXPECT_EQ(gold(), 0);
    EXPECT_FALSE(buy("bonus_bomb")->isEnabled());
    EXPECT_TRUE(poorShown("bonus_bomb"));
    // A tap on a disabled button buys nothing.
    tapAt(centreOf(buy("bonus_bomb")));
    tapAt(centreOf(buy("bonus_medkit")));
    step(kSettle);
    EXPECT_EQ(UserData::shared().bonusitem_count(1), 1);
    EXPECT_EQ(UserData::shared().bonusitem_count(3), 0);
    EXPECT_EQ(gold(), 0);
}

TEST_F(ItemShopTest, FastTapsBuyOneItemEachAndStopWhenTheGoldIsSpent)
{
    // Two bombs at 50 leave 20, so the third tap must buy nothing. One step between taps gives the
    // shop no time to settle.
    setGold(120);
    ASSERT_NE(openShop(), nullptr);
    for (int i = 0; i < 3; ++i)
    {
        tapAt(centreOf(buy("bonus_bomb")));
        step();
    }
    step(kSettle);
    EXPECT_EQ(UserData::shared().bonusitem_count(1), 2);
    EXPECT_EQ(gold(), 20);
    EXPECT_EQ(savedValue("bonusitem1"), "2");
    // The refusal, when the button is asked all the same.
    shop->cb_buy(nullptr, "bonus_bomb");
    EXPECT_EQ(shop->said(), "Not enough gold");
    EXPECT_EQ(UserData::shared().bonusitem_count(1), 2);
    EXPECT_EQ(gold(), 20);
}

TEST_F(ItemShopTest, AnItemTheBattleCannotDropIsNotSoldAndTheCardSaysWhy)
{
    // The expectations below hold only while the medkit has no battle unit.
    if (mlUnitInfo::shared().isUnitExist("bonus_medkit"))
        GTEST_SKIP() << "the medical kit has a unit of the battle now";
    // Far more gold than any price tested here, so a disabled button cannot be blamed on money.
    setGold(1000);
    ASSERT_NE(openShop(), nullptr);
    EXPECT_FALSE(buy("bonus_medkit")->isEnabled());
    EXPECT_FALSE(poorShown("bonus_medkit")) << "gold is not what is missing";
    EXPECT_TRUE(buy("bonus_bomb")->isEnabled());
    // The handler is called directly because the disabled button would swallow a tap; it has to
    // refuse by itself.
    shop->cb_buy(nullptr, "bonus_medkit");
    EXPECT_EQ(shop->said(), "This item cannot be used in battle yet");
    EXPECT_EQ(UserData::shared().bonusitem_count(3), 0);
    EXPECT_EQ(gold(), 1000);
    EXPECT_EQ(savedValue("scores_1"), "1000");
}

}  // namespace
}  // namespace td::test
