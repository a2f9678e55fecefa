// Prizes built by the object factory from XML and what each gives; the battle's user gifts: where they
// come, the window that shows the gift due, the count in the record, and the file without gifts.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "engine/files/FileUtils.h"
#include "ml/Config.h"
#include "ml/NodeHelpers.h"
#include "ml/Text.h"
#include "scenes/lab/TowerUpgrade.h"
#include "scenes/rewards/UserGifts.h"
#include "support/Award.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "tests/meta_screens/MetaLaunch.h"
#include "tests/support/ScratchResources.h"

namespace td::test
{
namespace
{

// Awards are built and given in a launched game, because what they give goes into the shared
// record and scores that the tests then read.
class AwardsTest : public MetaLaunch
{
protected:
    void SetUp() override
    {
        MetaLaunch::SetUp();
        ASSERT_TRUE(launchMeta());
    }
    IntrusivePtr<Award> build(const char* xml)
    {
        doc.load_string(xml);
        return Award::build(doc.first_child(), "test");
    }
    // One document serves every build. pugixml drops the old tree when it loads a new one, so an
    // award built earlier must already have taken what it needs from its node.
    pugi::xml_document doc;
};

TEST_F(AwardsTest, EachKindGivesWhatItSaysAndSavesIt)
{
    setGold(10);
    setTickets(1);
    IntrusivePtr<Award> coins = build(R"(<a type="awardscore" score="gold" count="25"/>)");
    IntrusivePtr<Award> ticket = build(R"(<a type="awardscore" score="ticket" count="4"/>)");
    IntrusivePtr<Award> tower = build(R"(<a type="awardtowerupgrade" tower="machinegun"/>)");
    IntrusivePtr<Award> points = build(R"(<a type="awardheropoint" points="2"/>)");
    IntrusivePtr<Award> bonus = build(R"(<a type="awardbonus" index="3" count="2"/>)");
    ASSERT_TRUE(coins && ticket && tower && points && bonus);
    EXPECT_EQ(coins->type(), Award::kScore);
    EXPECT_EQ(tower->type(), Award::kTowerUpgrade);
    EXPECT_EQ(points->type(), Award::kHeroPoint);
    EXPECT_EQ(bonus->type(), Award::kBonus);
    EXPECT_EQ(dynamic_cast<AwardScore*>(ticket.ptr())->getScoreName(), "ticket");
    // A known starting level, so that the award's single raise must give 2.
    UserData::shared().tower_upgradeLevel("machinegun", 1);
    const size_t saves = UserData::shared().getSaveCount();
    // The list holds plain pointers; the smart pointers above keep the awards alive through the
    // loop.
    for (Award* award : {coins.ptr(), ticket.ptr(), tower.ptr(), points.ptr(), bonus.ptr()})
        award->get();
    // Saved with the frame, in one write.
    step();
    EXPECT_EQ(UserData::shared().getSaveCount(), saves + 1);
    // 10 + 25 = 35 gold and 1 + 4 = 5 tickets. Both the live values and the saved ones are
    // checked.
    EXPECT_EQ(gold(), 35);
    EXPECT_EQ(tickets(), 5);
    EXPECT_EQ(TowerUpgrade::level("machinegun"), 2);
    EXPECT_EQ(UserData::shared().get(AwardHeroPoint::kRecordKey, 0), 2);
    EXPECT_EQ(UserData::shared().bonusitem_count(3), 2);
    EXPECT_EQ(savedValue("scores_1"), "35");
    EXPECT_EQ(savedValue("tower_upgrade_levelmachinegun"), "2");
    EXPECT_EQ(savedValue("bonusitem3"), "2");
    // A tower at the top level stays there.
    UserData::shared().tower_upgradeLevel("machinegun", 5);
    tower->get();
    EXPECT_EQ(TowerUpgrade::level("machinegun"), 5);
}

TEST_F(AwardsTest, ARandomTowerIsDrawnFromTheCatalogueAndUnknownKindsOrScoresGiveNothing)
{
    IntrusivePtr<Award> random = build(R"(<a type="awardtowerupgrade" tower="random"/>)");
    ASSERT_TRUE(random);
    // The name can be read before get() is called, and it is a real tower, not the word "random".
    // Any of the three passes, so the test does not depend on the draw.
    const std::string tower = dynamic_cast<AwardTowerUpgrade*>(random.ptr())->getTowerName();
    EXPECT_TRUE(tower == "machinegun" || tower == "cannon" || tower == "tesla") << tower;

    // Must exist before the builds below, whose messages it has to catch.
    LogCapture log;
    EXPECT_FALSE(build(R"(<a type="awardfuel" count="5"/>)"));
    EXPECT_TRUE(log.contains("is no award"));
    setGold(0);
    // An unknown score differs from an unknown type: the award is still built, with a message in
    // the log, and get() then changes neither gold nor tickets.
    IntrusivePtr<Award> crystals = build(R"(<a type="awardscore" score="crystals" count="5"/>)");
    ASSERT_TRUE(crystals);
    EXPECT_TRUE(log.contains("neither gold nor ticket"));
    crystals->get();
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(tickets(), 0);
}

TEST_F(AwardsTest, UserGiftsAreOffUnlessTheConfigurationAsks)
{
    // The switch is tested at each way in: no places are listed, no window is shown and create()
    // gives null.
    Config::shared()["useUsersGift"] = "no";
    EXPECT_TRUE(UserGifts::places().empty());
    EXPECT_FALSE(UserGifts::showIfDue(0, 1));
    EXPECT_FALSE(UserGifts::create());
}

TEST_F(AwardsTest, AUserGiftComesAtItsWaveOnceAndTheSequenceGoesOn)
{
    Config::shared()["useUsersGift"] = "yes";
    EXPECT_TRUE(UserGifts::isGiftWave(0, 1));
    EXPECT_FALSE(UserGifts::isGiftWave(0, 2));
    // The wrong wave shows nothing and must not use up the gift, which the next line still expects
    // to be due.
    EXPECT_FALSE(UserGifts::showIfDue(0, 2));
    ASSERT_TRUE(UserGifts::showIfDue(0, 1));
    step(kSettle);
    auto* gift = dynamic_cast<UserGifts*>(topWindow());
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(getNodeByPath(gift, "window/gifts/1")->isVisible());
    EXPECT_FALSE(getNodeByPath(gift, "window/gifts/2")->isVisible());
    EXPECT_EQ(getNodeByPath<Text>(gift, "window/gifts/count")->getString(), "x2");
    engine::Node* get = getNodeByPath(gift, "window/menu/get");
    // The second tap comes one step after the first, before the window has settled. The gift must
    // still count once: 2 items, not 4, and a counter of 1.
    tapAt(centreOf(get));
    step();
    tapAt(centreOf(get));
    step(kSettle);
    EXPECT_EQ(UserData::shared().bonusitem_count(1), 2);
    EXPECT_EQ(savedValue("gift_counter"), "1");
    EXPECT_EQ(savedValue("bonusitem1"), "2");
    EXPECT_EQ(topWindow(), &title());

    // With one gift taken, the sequence has moved on to its second place, level 1 at wave 2, and
    // to a different item.
    ASSERT_TRUE(UserGifts::showIfDue(1, 2));
    step(kSettle);
    gift = dynamic_cast<UserGifts*>(topWindow());
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(getNodeByPath(gift, "window/gifts/2")->isVisible());
    EXPECT_FALSE(getNodeByPath(gift, "window/gifts/count")->isVisible());
    // After the last gift of the sequence comes the first again.
    UserData::shared().write("gift_counter", 3);
    IntrusivePtr<UserGifts> again = UserGifts::create();
    ASSERT_TRUE(again);
    // A counter of 3, for three gifts taken, wraps round to index 0. The counter is written before
    // create(), which picks the gift due.
    EXPECT_EQ(again->dueIndex(), 0u);
}

TEST_F(AwardsTest, AGiftFileWithoutGiftsShowsNoWindow)
{
    ScratchResources scratch("usersgift");
    // A place without any awards: the wave is listed, but there is nothing to give.
    scratch.write("ini/usersgift.xml", R"(<usersgift><awards/><levels><place level="0" wave="1"/></levels></usersgift>)");
    // The scratch file has to be found instead of the game's own, which does hold gifts, so its
    // folder is added before the first call that needs the file.
    engine::FileUtils::getInstance()->addSearchPath(scratch.path(), true);
    Config::shared()["useUsersGift"] = "yes";
    LogCapture log;
    // The wave still counts as a gift wave, because that depends on the places alone. The refusal
    // comes later, from the empty list of awards; it is logged and leaves the counter at 0.
    EXPECT_TRUE(UserGifts::isGiftWave(0, 1));
    EXPECT_FALSE(UserGifts::showIfDue(0, 1));
    EXPECT_TRUE(log.contains("no awards"));
    EXPECT_EQ(UserData::shared().get("gift_counter", 0), 0);
}

}  // namespace
}  // namespace td::test
