// Heroes: walking the roads to a touched point, healing while they stand, dying and rising after their
// countdown, skills by skill level, and their experience kept in the player record.
#include <vector>

#include "game/unit/Hero.h"
#include "game/unit/HeroExp.h"
#include "tests/battle/BattleTest.h"

namespace td::test
{
namespace
{

// Two roads: one across the map through x 250, 500 and 750, and one down from its middle.
const char* const kRoads = R"(<routes>
    <route name="0" type="earth"><main><point x="0" y="500"/><point x="250" y="500"/><point x="500" y="500"/>
      <point x="750" y="500"/><point x="1000" y="500"/></main></route>
    <route name="1" type="earth"><main><point x="500" y="500"/><point x="500" y="750"/>
      <point x="500" y="950"/></main></route></routes>)";

// An active skill that, once started, holds its hero for a second.
class HoldingSkill : public UnitSkill
{
public:
    TD_DECLARE_CREATE(HoldingSkill)
    bool init(const pugi::xml_node& element, Unit* owner) { return UnitSkill::init(element, owner); }
    void update(float dt, Unit* unit) override { held += dt; }
    bool execution() override { return started && held < 1; }
    bool started = false;
    float held = 0;
};

// A hero whose unit knows the holding skill as its active skill.
class HeroWithSkills : public Hero
{
public:
    TD_DECLARE_CREATE(HeroWithSkills)
    IntrusivePtr<UnitSkill> loadXmlSkill(const pugi::xml_node& element) override
    {
        return HoldingSkill::create(element, this).ptr();
    }
};

class HeroTest : public BattleTest
{
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        config("heroesCount", "2");
        write("ini/herolevels.xml",
              R"(<herolevels><exp><l exp="0"/><l exp="100"/><l exp="250"/><l exp="450"/></exp>
            <levels><l exp="40"/></levels><heroesparams><hero name="hero1"/></heroesparams></herolevels>)");
        writeHero("");
        writeCreep("orc", 50, 50, R"(radius="40" exp="15")");
        writeLevel(std::string(R"(<normal healths="10"/>)") + kRoads + "<waves/>");
        startBattle();
    }

    // The first hero's file with the given skills element; it stands guard within 100 of its base.
    void writeHero(const std::string& skills) const
    {
        std::string transitions =
            "<stop move=\"move\"/><stop seetarget=\"readyfire\"/><move stop=\"stop\"/>"
            "<readyfire notarget=\"stop\"/><readyfire move=\"move\"/>"
            "<readyfire charge=\"charging\"/><charging ready=\"readyfire\"/>"
            "<charging move=\"move\"/><charging notarget=\"stop\"/><death stop=\"stop\"/>";
        for (const char* state : {"stop", "move", "readyfire", "charging"})
            transitions += std::string("<") + state + " die=\"death\"/>";
        write("ini/units/hero/hero1.xml",
              R"(<unit name="hero1" unittype="hero" health="200" velocity="100" regeneration="5" radius="100"
                 handradius="30" maxtargets="1" turnonattack="no"><effects><positive damage="25"/></effects>)" +
                  skills + "<machine_unit start_state=\"stop\"><transitions>" + transitions +
                  "</transitions><params><state_death duration=\"10\"/><state_readyfire charge_volume=\"1\"/>"
                  "<state_charging duration=\"0.5\"/></params></machine_unit></unit>");
    }

    Hero* makeHero(const engine::Point& at)
    {
        auto* hero = dynamic_cast<Hero*>(board().createHero(0, at, -1, {}));
        EXPECT_NE(hero, nullptr);
        return hero;
    }
};

TEST_F(HeroTest, ATouchedPointIsReachedAlongTheRoadsOrRefused)
{
    struct Case
    {
        engine::Point target;
        bool walks;
        // A point of the road the hero passes through, and the nearest it may come to the start's left.
        engine::Point through;
    };
    const Case cases[] = {
        // Along the road it stands on, to the road point before the one nearest to the target and on to
        // the target; the road point at 250 lies behind it and is skipped.
        {{800, 520}, true, {500, 500}},
        // Down the crossing road: through the crossing.
        {{520, 900}, true, {500, 750}},
        // Far from every road.
        {{850, 850}, false, {300, 500}},
    };
    for (const Case& c : cases)
    {
        startBattle();
        Hero* hero = makeHero({300, 500});
        ASSERT_NE(hero, nullptr);
        run(0.5f);
        board().moveHero(hero, c.target);
        EXPECT_EQ(hero->getBasePosition(), c.walks ? c.target : engine::Point(300, 500)) << c.target.x;

        float nearestThrough = 1e9f;
        float leftmost = 1e9f;
        for (int frame = 0; frame < 60 * 15; ++frame)
        {
            run(1.f / 60);
            nearestThrough = std::min(nearestThrough, hero->getPosition().distance(c.through));
            leftmost = std::min(leftmost, hero->getPositionX());
        }

        const engine::Point end = c.walks ? c.target : engine::Point(300, 500);
        EXPECT_LT(hero->getPosition().distance(end), 2) << c.target.x;
        EXPECT_LT(nearestThrough, 2) << c.target.x;
        EXPECT_GT(leftmost, 298) << c.target.x << ": nothing behind the hero is walked to";
        EXPECT_TRUE(hero->isState(MachineUnit::state_stop)) << c.target.x;
    }
}

TEST_F(HeroTest, AStandingHeroHealsToItsFullHealthAndAWalkingOneDoesNot)
{
    Hero* hero = makeHero({300, 500});
    run(0.5f);
    hero->setCurrentHealth(190);
    run(1);
    EXPECT_NEAR(hero->getCurrentHealth(), 195, 0.01);
    run(2);
    EXPECT_FLOAT_EQ(hero->getCurrentHealth(), 200);

    hero->setCurrentHealth(150);
    ASSERT_TRUE(hero->moveTo({900, 500}));
    run(2);
    EXPECT_TRUE(hero->isState(MachineUnit::state_move));
    EXPECT_FLOAT_EQ(hero->getCurrentHealth(), 150);
}

TEST_F(HeroTest, ADeadHeroCountsDownToItsRiseAndComesBackAtFullHealth)
{
    Hero* hero = makeHero({300, 500});
    std::vector<float> seen;
    hero->getHealthObserver().add(1, [&seen](float current, float maximum) { seen.push_back(current); });
    run(0.5f);

    hero->setCurrentHealth(0);
    run(1.f / 60);
    ASSERT_TRUE(hero->isState(MachineUnit::state_death));
    EXPECT_FALSE(board().isLiving(hero));
    // The countdown is shown as health rising by a tenth of the full every second.
    for (int second = 1; second <= 9; ++second)
    {
        seen.clear();
        run(1);
        ASSERT_FALSE(seen.empty());
        EXPECT_NEAR(seen.back(), 20.f * second, 0.5f) << second;
        EXPECT_EQ(hero->getCurrentHealth(), 0) << second;
    }
    run(1.1f);

    EXPECT_FALSE(hero->isState(MachineUnit::state_death));
    EXPECT_TRUE(board().isLiving(hero));
    EXPECT_FLOAT_EQ(hero->getCurrentHealth(), 200);
    EXPECT_FLOAT_EQ(seen.back(), 200);
    EXPECT_EQ(layer().calls().deathCanceled, 1);
    ASSERT_EQ(board().getHeroes().size(), 1u);

    // A paid resurrection ends the countdown at once.
    hero->setCurrentHealth(0);
    run(1);
    ASSERT_TRUE(hero->isState(MachineUnit::state_death));
    hero->dieStateFinish();
    run(2.f / 60);
    EXPECT_TRUE(board().isLiving(hero));
    EXPECT_FLOAT_EQ(hero->getCurrentHealth(), 200);
}

TEST_F(HeroTest, ExperienceFromTheLevelAndTheKillsIsKeptInTheRecord)
{
    writeLevel(
        std::string(R"(<normal healths="10"/>)") + kRoads +
        R"(<waves><wave defaultname="orc" count="1" defaultdelay="0.1" defaultscore="1" defaulthealthrate="1"
                   defaultroutesubtype="main" defaultrouteindex="0"/></waves>)");
    startBattle();
    Hero* hero = makeHero({300, 500});

    for (int second = 0; second < 20 && !board().isFinished(); ++second)
        run(1);

    ASSERT_TRUE(board().isFinished());
    EXPECT_EQ(lives(), 10);
    ASSERT_EQ(board().getKills(hero).size(), 1u);
    restart();
    // 40 for the level and 15 for the orc: level 1 and a little more.
    EXPECT_FLOAT_EQ(HeroExp::shared().getEXP("hero1"), 55);
    EXPECT_FLOAT_EQ(HeroExp::shared().getLevel(55), 1.55f);
}

TEST_F(HeroTest, RateSkillsFollowTheSkillLevelsAndTheLevelFollowsTheExperience)
{
    writeHero(R"(<skills><rateparameter parameter="health" rate="1.2" unitskill="0" unitskilllevel="1"/>
        <rateparameter parameter="health" rate="1.5" unitskill="0" unitskilllevel="2"/>
        <rateparameter parameter="damage" rate="2"/><rateparameter parameter="armor" rate="3" unitskill="4" unitskilllevel="0"/></skills>)");
    struct Case
    {
        unsigned skillLevel;
        float health;
    };
    HeroExp::shared().setEXP("hero1", 260, false);
    for (const Case& c : {Case{0, 200}, Case{1, 240}, Case{2, 300}})
    {
        HeroExp::shared().setSkills("hero1", {c.skillLevel, 0, 0, 0, 0});
        startBattle();
        Hero* hero = makeHero({300, 500});
        ASSERT_NE(hero, nullptr);
        EXPECT_FLOAT_EQ(hero->getMaxHealth(), c.health) << c.skillLevel;
        EXPECT_FLOAT_EQ(hero->getCurrentHealth(), c.health) << c.skillLevel;
        EXPECT_FLOAT_EQ(hero->getEffect().positive.damage, 50) << c.skillLevel;
        EXPECT_EQ(hero->getLevel(), 3u);
    }
    // A duel opponent's hero comes with its own levels.
    IntrusivePtr<Unit> given = board().createHero(0, {300, 500}, 7, {2, 0, 0, 0, 1});
    ASSERT_NE(given, nullptr);
    EXPECT_FLOAT_EQ(given->getDefaultHealth(), 300);
    EXPECT_EQ(given->getLevel(), 7u);
}

TEST_F(HeroTest, ActiveSkillsOfTheBoughtLevelsOnlyAndNoWalkingWhileOneExecutes)
{
    writeHero(R"(<active_skills><createunits name="a" unitskill="1" unitskilllevel="0"/>
        <createunits name="b" unitskill="1" unitskilllevel="2"/><createunits name="c"/><other/></active_skills>)");
    HeroExp::shared().setSkills("hero1", {0, 2, 0, 0, 0});
    IntrusivePtr<HeroWithSkills> hero = HeroWithSkills::create(&board(), "ini/units/hero", "hero1.xml");
    ASSERT_NE(hero, nullptr);
    ASSERT_EQ(hero->getActiveSkills().size(), 3u) << "only elements named createunits";
    // A duel opponent's passive levels do not choose the active skills: the stored ones do.
    hero->initSkills({0, 0, 0, 0, 0}, 1);
    ASSERT_EQ(hero->getActiveSkills().size(), 2u);
    hero->placeAt({300, 500});
    hero->setBasePosition({300, 500});
    board().addUnit(hero);
    std::vector<bool> told;
    hero->observerOnChangeExecution().add(1, [&told](bool on) { told.push_back(on); });

    auto* skill = dynamic_cast<HoldingSkill*>(hero->getActiveSkills().front().ptr());
    skill->started = true;
    hero->skillExecution(true);
    ASSERT_TRUE(hero->moveTo({800, 500}));
    run(0.9f);
    EXPECT_FLOAT_EQ(hero->getPositionX(), 300) << "held by its skill";
    run(0.5f);
    EXPECT_GT(hero->getPositionX(), 320);
    EXPECT_EQ(told, std::vector<bool>{true});
}

TEST_F(HeroTest, AHeroOutsideTheHeroesOrWithoutAFileIsSkippedWithALogLine)
{
    LogCapture log;
    EXPECT_EQ(board().createHero(2, {300, 500}, -1, {}), nullptr);
    EXPECT_TRUE(log.contains("hero index [2] is outside the 2 heroes"));
    EXPECT_EQ(board().createHero(1, {300, 500}, -1, {}), nullptr);
    EXPECT_TRUE(log.contains("ini/units/hero/hero2.xml"));
    EXPECT_TRUE(board().getHeroes().empty());
    EXPECT_TRUE(board().getUnits().empty());
}

TEST_F(HeroTest, TheBoardPutsTheSquadOnTheBasePointNearestARoad)
{
    config("useHero", "yes");
    config("minLevelHero", "0");
    config("heroesCountSelectMin", "1");
    config("heroesCountSelectMax", "2");
    writeLevel(
        std::string(R"(<normal healths="10"/>)") + kRoads +
        R"(<decorations><base_point x="900" y="900"/><base_point x="700" y="530"/></decorations><waves/>)");
    startBattle();

    ASSERT_EQ(board().getHeroes().size(), 1u);
    Unit* hero = board().getHeroes().front();
    EXPECT_EQ(hero->getName(), "hero1");
    EXPECT_EQ(hero->getPosition(), engine::Point(700, 530));
    EXPECT_EQ(layer().calls().heroMenu, 1);
    run(2);
    EXPECT_LT(hero->getPosition().distance(engine::Point(700, 530)), 2);
}

}  // namespace
}  // namespace td::test
