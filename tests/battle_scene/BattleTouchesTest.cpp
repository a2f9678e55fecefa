// The battle played by injected touches: scrolling and zooming the map, tapping places and towers,
// calling a wave, the speed and pause buttons, the skills and the bonus box; after each step the
// interface is in the touch mode that step leads to.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/event/InputInjector.h"
#include "engine/scheduler/Scheduler.h"
#include "game/mlUnitInfo.h"
#include "game/unit/Airbomb.h"
#include "ml/Config.h"
#include "ml/NodeHelpers.h"
#include "scenes/gamegs/BoxMenu.h"
#include "scenes/gamegs/GamePauseLayer.h"
#include "scenes/gamegs/MenuCreateTower.h"
#include "scenes/gamegs/MenuItemCooldown.h"
#include "scenes/gamegs/WaveIcon.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "tests/battle_scene/BattleLaunch.h"

namespace td::test
{
namespace
{

// Plays a launched battle through injected input and reads the result back from the interface, the
// layer and the board. A test injects a tap, drag, wheel turn or key, runs frames with step so
// that the game handles it, and then checks the state; reading before the step would see the state
// from before the input. Money and bonus items live in shared singletons that outlast a single
// check, so those tests compare with a value read just before the action. GlobalSkillTest reuses
// the fixture to run one test body for two skills.
class BattleTouchesTest : public BattleLaunch
{
protected:
    // The base fixture has to be set up before a battle can be launched in it. A fatal failure
    // here makes googletest skip the test body, so the tests can use layer(), board() and
    // interface() without checking the launch again.
    void SetUp() override
    {
        BattleLaunch::SetUp();
        ASSERT_TRUE(launchBattle(0));
    }

    // A null menu counts as hidden, so the callers can pass a getter's result straight in.
    bool shown(TowerMenu* menu) const { return menu && menu->asNode()->isVisible(); }
    // Counts direct children of the interface by name; marks nested deeper would not be found. The
    // comparison adds 1 or 0, so two marks with the same name give 2, and a test can tell one mark
    // from a repeated one.
    size_t feedbackCount(const std::string& name) const
    {
        size_t count = 0;
        for (engine::Node* child : interface().getChildren())
            count += child->getName() == name;
        return count;
    }
    // Gives the first place in the layer's order whose active flag matches, or null if there is
    // none. The pointer is not an owning one: the layer's list holds the reference.
    TowerPlace* placeOf(bool active) const
    {
        for (const IntrusivePtr<TowerPlace>& place : layer().getTowerPlaces())
            if (place->getActive() == active)
                return place.ptr();
        return nullptr;
    }
    // Presses an interface button as a tap on it.
    void press(const std::string& path)
    {
        // The tap is followed by one frame, so the caller can check the button's effect on the
        // next line.
        tapNode(&interface(), path);
        step();
    }
    // Skills begin the battle charging, so a test that needs one waits here. The limit of 3600
    // steps is a minute at 60 steps a second. A timeout is a fatal failure, but it returns from
    // this helper and not from the calling test.
    void waitUntilEnabled(MenuItemCooldown* button)
    {
        ASSERT_TRUE(stepUntil([button] { return button->isEnabled(); }, 60 * 60));
    }
};

TEST_F(BattleTouchesTest, TheWheelZoomsTheMapAndADragScrollsItWithoutSelectingAnything)
{
    Scroller* map = layer().getMainLayer();
    // Read before the wheel turns, as the scale that the zoom is measured against.
    const float fitted = map->getScrollScale();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 centre(visible.width / 2, visible.height / 2);
    // The scroll call carries no position, so the pointer is first put at the centre of the
    // screen.
    engine::InputInjector::current().mouseMove(centre);
    engine::InputInjector::current().mouseScroll(0, 3);
    step();
    EXPECT_GT(map->getScale(), fitted * 1.5f);
    EXPECT_EQ(interface().getTouchMode(), GameInterface::touch_normal);

    // Taken after the zoom and before the drag: it is the map point now under the finger. After a
    // drag by (160, 90) the same map point must be found at centre + (160, 90), within 2 units on
    // each axis.
    const engine::Point under = mapOf(centre);
    drag(centre, centre + engine::Vec2(160, 90));
    step();
    // The map followed the finger: the point that was under it lies under where it went.
    EXPECT_NEAR(screenOf(under).x, centre.x + 160, 2);
    EXPECT_NEAR(screenOf(under).y, centre.y + 90, 2);
    // A drag begins and ends like a tap, so these checks make sure that it was not also taken as
    // one: no place is selected, no menu opens and no mark for a tap on bare ground appears.
    EXPECT_EQ(layer().getSelectedTowerPlace(), nullptr);
    EXPECT_FALSE(shown(layer().getMenuCreateTower()));
    EXPECT_EQ(feedbackCount("empty_touch"), 0u);
    EXPECT_EQ(interface().getTouchMode(), GameInterface::touch_normal);

    // Two fingers spread apart zoom in further.
    const float before = map->getScale();
    auto& input = engine::InputInjector::current();
    // Both fingers go down in one event with their own ids, 1 and 2, which the later events repeat
    // so that each finger is followed. They start 120 units apart.
    input.touches(engine::EventTouch::EventCode::BEGAN,
                  {{1, centre - engine::Vec2(60, 0)}, {2, centre + engine::Vec2(60, 0)}});
    step();
    // Each pass moves both fingers 15 units outwards, so the gap grows by 30 a frame: 150 after
    // the first pass and 360 after the eighth, three times the start.
    for (int i = 1; i <= 8; ++i)
    {
        input.touches(engine::EventTouch::EventCode::MOVED, {{1, centre - engine::Vec2(60.f + 15 * i, 0)},
                                                             {2, centre + engine::Vec2(60.f + 15 * i, 0)}});
        step();
    }
    // The fingers lift where the last move left them, 60 + 15 x 8 = 180 units from the centre, so
    // lifting adds no movement of its own.
    input.touches(engine::EventTouch::EventCode::ENDED,
                  {{1, centre - engine::Vec2(180, 0)}, {2, centre + engine::Vec2(180, 0)}});
    step();
    // The gap tripled, but the check asks just for a larger scale than before the pinch, not for a
    // certain factor.
    EXPECT_GT(map->getScale(), before);
    EXPECT_EQ(layer().getSelectedTowerPlace(), nullptr);
}

TEST_F(BattleTouchesTest, TappingAPlaceOpensItsMenuAndASecondTapClosesIt)
{
    TowerPlace* active = placeOf(true);
    TowerPlace* inactive = placeOf(false);
    ASSERT_NE(active, nullptr);
    ASSERT_NE(inactive, nullptr);

    // The tap is given in map coordinates, the same as the place's position, which is why the
    // menu's click point can be compared with that position directly.
    tapMap(active->getPosition());
    EXPECT_EQ(layer().getSelectedTowerPlace(), active);
    auto* build = dynamic_cast<MenuCreateTower*>(layer().getMenuCreateTower());
    ASSERT_NE(build, nullptr);
    EXPECT_TRUE(shown(build));
    EXPECT_EQ(build->getClickPoint(), active->getPosition());
    EXPECT_FALSE(build->isClosed());
    EXPECT_FALSE(shown(layer().getMenuDig()));
    EXPECT_EQ(interface().getTouchMode(), GameInterface::touch_normal);

    // The same point again: with the place already selected, the tap takes the selection back
    // instead of opening the menu anew.
    tapMap(active->getPosition());
    EXPECT_EQ(layer().getSelectedTowerPlace(), nullptr);
    EXPECT_FALSE(shown(build));

    // A place that must first be dug out opens the dig menu.
    tapMap(inactive->getPosition());
    EXPECT_EQ(layer().getSelectedTowerPlace(), inactive);
    EXPECT_TRUE(shown(layer().getMenuDig()));
    EXPECT_EQ(layer().getMenuDig()->getClickPoint(), inactive->getPosition());
    // The two menus exclude each other: the dig menu is open, so the build menu must have stayed
    // closed.
    EXPECT_FALSE(shown(build));

    // A tap on bare ground closes it and shows where the tap went.
    tapMap(engine::Point(560, 80));
    EXPECT_EQ(layer().getSelectedTowerPlace(), nullptr);
    EXPECT_FALSE(shown(layer().getMenuDig()));
    EXPECT_EQ(feedbackCount("empty_touch"), 1u);
    // The mark is temporary. It is counted once right after the tap and must be gone 40 steps
    // later.
    step(40);
    EXPECT_EQ(feedbackCount("empty_touch"), 0u);
    EXPECT_EQ(interface().getTouchMode(), GameInterface::touch_normal);
}

TEST_F(BattleTouchesTest, TappingATowerOpensItsMenu)
{
    TowerPlace* place = placeOf(true);
    ASSERT_NE(place, nullptr);
    // The position is copied before the tower is built, so that nothing is read from the place
    // afterwards.
    const engine::Point where = place->getPosition();
    // The tower is made directly on the board, as building through the menu is not what this test
    // checks.
    Unit* tower = board().createTower("machinegun", place, false);
    ASSERT_NE(tower, nullptr);
    // The tap lands 10 units above the tower's spot and must be taken as a tap on the tower: its
    // own menu opens and the build menu stays hidden.
    tapMap(where + engine::Point(0, 10));
    TowerMenu* menu = layer().getMenuTower();
    EXPECT_TRUE(shown(menu));
    EXPECT_EQ(menu->getUnit(), tower);
    EXPECT_EQ(layer().getSelectedUnit(), tower);
    EXPECT_FALSE(shown(layer().getMenuCreateTower()));
    tapMap(where + engine::Point(0, 10));
    EXPECT_FALSE(shown(menu));
    EXPECT_EQ(layer().getSelectedUnit(), nullptr);
    EXPECT_EQ(interface().getTouchMode(), GameInterface::touch_normal);
}

TEST_F(BattleTouchesTest, TheFirstWaveWaitsForItsIconAndAnEarlyCallPaysLessTheLongerItWaits)
{
    ASSERT_EQ(interface().getWaveIcons().size(), 1u);
    WaveIcon* first = interface().getWaveIcons().front();
    EXPECT_TRUE(first->isVisible());
    step(120);
    EXPECT_TRUE(board().getUnits().empty()) << "the first wave waits for the player";
    // The balance is read just before the tap, so the comparison below does not depend on the
    // money the level starts with.
    const int money = ScoreCounter::shared().getMoney(kMoneyGear);
    tapAt(centreOf(first->getIcon()));
    step();
    EXPECT_TRUE(interface().getWaveIcons().empty());
    EXPECT_EQ(ScoreCounter::shared().getMoney(kMoneyGear), money)
        << "a wave without a countdown pays nothing";
    ASSERT_TRUE(stepUntil([this] { return !board().getUnits().empty(); }, 300));

    // The next wave's icon shows 3 s into its 14 s countdown; called a second later it pays for the
    // ten seconds saved: 100 x (1 - 4 / 14).
    interface().setWaveCooldown(3);
    // An icon can be in the list before it is visible, so both are asked. The emptiness check
    // comes first because front() may not be called on an empty list.
    ASSERT_TRUE(stepUntil(
        [this]
        { return !interface().getWaveIcons().empty() && interface().getWaveIcons().front()->isVisible(); },
        60 * 60));
    WaveIcon* next = interface().getWaveIcons().front();
    // The three inputs of the reward are checked before it is: if the level's data change, the
    // test stops here and not at a puzzling sum of money.
    ASSERT_FLOAT_EQ(next->getDuration(), 14.f);
    ASSERT_FLOAT_EQ(next->getShowAfter(), 3.f);
    ASSERT_EQ(layer().getEarlyCallMoney(), 100u);
    // 59 steps at 60 a second add about 0.98 s to the 3 s at which the icon showed, which is
    // within the 0.05 s allowed around 4 s.
    step(59);
    EXPECT_NEAR(next->getElapsed(), 4.f, 0.05f);
    const int before = ScoreCounter::shared().getMoney(kMoneyGear);
    tapAt(centreOf(next->getIcon()));
    step();
    // 100 x 10 / 14 is 71.4, so 71 is expected. The tolerance of 1 covers rounding and the steps
    // around the tap, as one step of waiting costs about 100 / 14 / 60 = 0.12.
    EXPECT_NEAR(ScoreCounter::shared().getMoney(kMoneyGear), before + 71, 1);
    EXPECT_NE(interface().getChildByName("gearforwave"), nullptr);
    EXPECT_EQ(interface().getTouchMode(), GameInterface::touch_normal);
}

TEST_F(BattleTouchesTest, TheSpeedButtonRunsTwoBoardStepsAFrameAndBack)
{
    auto* fast = getNodeByPath(&interface(), "menu/ratefast");
    auto* normal = getNodeByPath(&interface(), "menu/ratenormal");
    ASSERT_NE(fast, nullptr);
    ASSERT_NE(normal, nullptr);
    EXPECT_TRUE(fast->isVisible());
    EXPECT_FALSE(normal->isVisible());
    press("menu/ratefast");
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // The button sets the scheduler's time scale to the configured rate; the board follows by
    // running more fixed steps in a frame, not longer ones.
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), Config::shared().get<float>("speedRate"));
    EXPECT_FALSE(fast->isVisible());
    EXPECT_TRUE(normal->isVisible());
    EXPECT_TRUE(layer().isFastMode());
    // Read after the step inside press, so that exactly the ten frames below are counted: 10
    // frames at scale 2 make 20 board steps.
    uint64_t steps = board().getStepCount();
    step(10);
    EXPECT_EQ(board().getStepCount() - steps, 20u);

    press("menu/ratenormal");
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 1.f);
    steps = board().getStepCount();
    step(10);
    EXPECT_EQ(board().getStepCount() - steps, 10u);
    EXPECT_EQ(interface().getTouchMode(), GameInterface::touch_normal);
}

TEST_F(BattleTouchesTest, PauseStopsTheBattleAndItsInputUntilResumed)
{
    // The fast speed is switched on first so that pausing has something to restore: the scale must
    // go from 2 to 1 under the window and back to 2 after it. Starting at 1, a lost speed would go
    // unnoticed.
    press("menu/ratefast");
    press("menu/pause");
    step(20);
    auto* pause = dynamic_cast<GamePauseLayer*>(battle().getPauseLayer());
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(topWindow(), pause);
    EXPECT_FALSE(interface().getEnabled());
    EXPECT_FALSE(battle().isCanOpenPause());
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getScheduler()->getTimeScale(), 1.f)
        << "the window runs at the normal speed";
    // Frames still run under the window, but the board must not advance: after 30 of them the
    // count is the same. The value is used again after resuming, to show that the board moves on.
    const uint64_t steps = board().getStepCount();
    step(30);
    EXPECT_EQ(board().getStepCount(), steps);
    // A tap on the map under the window does nothing.
    tapMap(placeOf(true)->getPosition());
    EXPECT_EQ(layer().getSelectedTowerPlace(), nullptr);

    tapNode(pause, "window/menu/resume");
    step(30);
    EXPECT_EQ(battle().getPauseLayer(), nullptr);
    EXPECT_TRUE(interface().getEnabled());
    EXPECT_TRUE(battle().isCanOpenPause());
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getScheduler()->getTimeScale(), 2.f);
    step(10);
    EXPECT_GT(board().getStepCount(), steps);
    EXPECT_EQ(interface().getTouchMode(), GameInterface::touch_normal);

    // The back key pauses too, and resumes.
    pressBack();
    step(20);
    ASSERT_NE(battle().getPauseLayer(), nullptr);
    pressBack();
    step(30);
    EXPECT_EQ(battle().getPauseLayer(), nullptr);
    EXPECT_TRUE(interface().getEnabled());
}

TEST_F(BattleTouchesTest, ASkillButtonArmsItsSkillAndASecondPressDisarmsIt)
{
    MenuItemCooldown* desant = interface().getSkillButton(GameInterface::skill_desant);
    MenuItemCooldown* bomb = interface().getSkillButton(GameInterface::skill_bomb);
    ASSERT_NE(desant, nullptr);
    ASSERT_NE(bomb, nullptr);
    EXPECT_TRUE(desant->isRunning()) << "the skills begin the battle charging";
    EXPECT_FALSE(desant->isEnabled());
    // The bomb is waited for and the other skill is then expected to be ready too, so this also
    // holds that desant charges no longer than the bomb.
    waitUntilEnabled(bomb);
    ASSERT_TRUE(desant->isEnabled());

    press("menu/desant");
    EXPECT_EQ(interface().getTouchMode(), GameInterface::touch_desant);
    EXPECT_TRUE(interface().isSkillAiming());
    EXPECT_EQ(interface().getArmedButton(), desant);
    EXPECT_TRUE(desant->isActive());
    // Another skill button switches the armed skill.
    press("menu/bomb");
    EXPECT_EQ(interface().getTouchMode(), GameInterface::touch_bomb);
    EXPECT_EQ(interface().getArmedButton(), bomb);
    // Arming the bomb releases desant without a second press on it, so one skill at a time is
    // armed.
    EXPECT_FALSE(desant->isActive());
    // A strike far from every road is refused: the aim stays and the skill does not charge again.
    tapMap(engine::Point(560, 60));
    EXPECT_EQ(interface().getTouchMode(), GameInterface::touch_bomb);
    EXPECT_EQ(feedbackCount("forbidden_touch"), 1u);
    // An enabled button shows that the refused strike did not use up the charge, so the player can
    // aim again.
    EXPECT_TRUE(bomb->isEnabled());
    // Pressed again, it disarms.
    press("menu/bomb");
    EXPECT_EQ(interface().getTouchMode(), GameInterface::touch_normal);
    EXPECT_EQ(interface().getArmedButton(), nullptr);
    EXPECT_FALSE(bomb->isActive());
    EXPECT_FALSE(interface().isSkillAiming());
}

// Fires a global skill on the road and finds what it made on the board: the paratroopers of the first
// skill level among the units, or one air strike, which is not a unit, bombing around the aimed point.
class GlobalSkillTest : public BattleTouchesTest, public testing::WithParamInterface<GameInterface::SkillKind>
{
};

TEST_P(GlobalSkillTest, AnAimedSkillOnTheRoadPutsItsUnitsOnTheBoard)
{
    // The parameter chooses both the button to press and the result to expect, since one skill
    // adds units and the other an air strike.
    const bool desant = GetParam() == GameInterface::skill_desant;
    MenuItemCooldown* button = interface().getSkillButton(GetParam());
    waitUntilEnabled(button);
    press(desant ? "menu/desant" : "menu/bomb");
    // Counted just before the tap. The first wave was not called, so no creeps join meanwhile and
    // the growth comes from the skill alone.
    const size_t units = board().getUnits().size();
    const engine::Point aim = onRoute(0, 0.4f);
    tapMap(aim);
    step(2);
    if (desant)
    {
        const unsigned count = board().getSkillParams().getCount("desant", 0, 1);
        ASSERT_EQ(board().getUnits().size(), units + count);
        // New units stand at the end of the list, so the old size is the index of the first one:
        // with 2 units before and 3 new ones, the loop looks at 2, 3 and 4.
        for (size_t i = units; i < board().getUnits().size(); ++i)
        {
            EXPECT_EQ(board().getUnits()[i]->getName(), "desant");
            EXPECT_LT(board().getUnits()[i]->getPosition().distance(aim), 60.f);
        }
    }
    else
    {
        ASSERT_EQ(board().getAirStrikes().size(), 1u);
        // The owning pointer keeps the strike alive for the wait below, even if the board drops it
        // from its list once it is over.
        IntrusivePtr<Airbomb> strike = board().getAirStrikes().front();
        EXPECT_EQ(strike->getName(), "airplane_earth");
        // The strike keeps the aimed point to within 1 unit, while the troopers above may stand up
        // to 60 units around it.
        EXPECT_LT(strike->getTargetPoint().distance(aim), 1.f);
        EXPECT_TRUE(stepUntil([&] { return strike->getBombsBurst() == Airbomb::kBombs; }, 60 * 10));
    }
    EXPECT_TRUE(button->isRunning());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(interface().getTouchMode(), GameInterface::touch_normal);
}

// Runs the parameterized body once for each skill. The plain tests of the base fixture are not
// repeated, as they belong to that fixture.
INSTANTIATE_TEST_SUITE_P(Skills, GlobalSkillTest,
                         testing::Values(GameInterface::skill_desant, GameInterface::skill_bomb));

TEST_F(BattleTouchesTest, ABonusItemIsChosenFromTheBoxAndDroppedOnTheRoad)
{
    BoxMenu* box = interface().getBoxMenu();
    ASSERT_NE(box, nullptr);
    // Adding stock first makes the test independent of what the user data held. It goes past the
    // box, so the box is told to show its counts again, and the stock is read only after that.
    UserData::shared().bonusitem_add(1, 2);
    box->displayCountItems();
    const int stock = UserData::shared().bonusitem_count(1);
    press("boxmenu/open");
    EXPECT_EQ(box->current_state()->get_name(), BoxMenu::state_open);
    press("boxmenu/item1");
    EXPECT_EQ(box->current_state()->get_name(), BoxMenu::state_wait);
    EXPECT_EQ(box->getSelectedItem(), 1);
    EXPECT_TRUE(box->isItemSelected());
    EXPECT_EQ(interface().getTouchMode(), GameInterface::touch_normal);
    // Tapped again, the chosen item is put back and the box stays open.
    press("boxmenu/item1");
    EXPECT_EQ(box->current_state()->get_name(), BoxMenu::state_open);
    // 0 means that no item is chosen; item numbers start at 1, which is why item 1 has the name at
    // index 0 further down.
    EXPECT_EQ(box->getSelectedItem(), 0);
    press("boxmenu/item1");

    // Far from the roads it is refused and stays chosen.
    tapMap(engine::Point(560, 60));
    EXPECT_EQ(box->current_state()->get_name(), BoxMenu::state_wait);
    EXPECT_EQ(UserData::shared().bonusitem_count(1), stock);
    const std::string item = box->getItemNames().at(0);
    // Checked after the refusal on purpose of order: the choosing and refusing above need no unit
    // file and have already been tested when the rest is skipped.
    if (!mlUnitInfo::shared().isUnitExist(item))
        GTEST_SKIP() << "no unit file for the bonus item [" << item << "]";
    const size_t units = board().getUnits().size();
    tapMap(onRoute(0, 0.5f));
    step();
    EXPECT_EQ(board().getUnits().size(), units + 1);
    // The unit is held by an owning pointer because it is still asked about after it has died:
    // whether it lives, and how much damage it did in total.
    IntrusivePtr<Unit> dropped = board().getUnits().back();
    EXPECT_EQ(dropped->getName(), item);
    EXPECT_EQ(UserData::shared().bonusitem_count(1), stock - 1);
    EXPECT_EQ(box->current_state()->get_name(), BoxMenu::state_open);
    EXPECT_EQ(interface().getTouchMode(), GameInterface::touch_normal);
    // The first creeps that come by set it off (walking half the road takes them about a minute).
    tapAt(centreOf(interface().getWaveIcons().front()->getIcon()));
    // The wave is called only after the unit count was checked, since creeps would change it. The
    // limit is 7200 steps, two minutes at 60 a second.
    ASSERT_TRUE(stepUntil([&] { return !board().isLiving(dropped); }, 60 * 120));
    EXPECT_GT(board().getDamageTotal(dropped), 0.f);
}

TEST_F(BattleTouchesTest, HotKeysPressTheButtonsTheyNameWhileTheButtonsCanBePressed)
{
    using Key = engine::EventKeyboard::KeyCode;
    // Types a key and runs one frame, as press does for a tap.
    auto type = [this](Key key)
    {
        engine::InputInjector::current().keyTyped(key);
        step();
    };
    EXPECT_FALSE(battle().getHotkeys().keys().empty());
    // The first wave's icon.
    type(Key::KEY_N);
    EXPECT_TRUE(interface().getWaveIcons().empty());
    // A charging skill does not arm.
    MenuItemCooldown* desant = interface().getSkillButton(GameInterface::skill_desant);
    // The skill is still charging here, so the key must do what a press on the disabled button
    // would: nothing. The same key works once the wait below is over.
    type(Key::KEY_Q);
    EXPECT_EQ(interface().getTouchMode(), GameInterface::touch_normal);
    waitUntilEnabled(desant);
    type(Key::KEY_Q);
    EXPECT_EQ(interface().getTouchMode(), GameInterface::touch_desant);
    type(Key::KEY_Q);
    EXPECT_EQ(interface().getTouchMode(), GameInterface::touch_normal);
    // One key for both speeds: it presses the speed button shown.
    type(Key::KEY_F);
    EXPECT_TRUE(layer().isFastMode());
    // This also leaves the speed at normal before the pause, so the last check can tell an ignored
    // key from one that switched the speed.
    type(Key::KEY_F);
    EXPECT_FALSE(layer().isFastMode());
    type(Key::KEY_SPACE);
    EXPECT_NE(battle().getPauseLayer(), nullptr);
    // Under the pause window the battle's keys do nothing.
    type(Key::KEY_F);
    EXPECT_FALSE(layer().isFastMode());
}

}  // namespace
}  // namespace td::test
