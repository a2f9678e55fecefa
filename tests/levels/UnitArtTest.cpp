// The shipped towers, creeps and decorations on the battlefield sheet: every frame they name exists,
// creeps walk with the frames of their facing, turrets turn to their target and flash when they fire,
// and the health bar is drawn from the same sheet.
#include <dirent.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/sprite/Sprite.h"
#include "game/unit/IndicatorNode.h"
#include "ml/ImageManager.h"
#include "ml/loadxml/xmlLoader.h"
#include "tests/levels/CampaignBattle.h"

namespace td::test
{
namespace
{

// Starts level 0 with its waves paused and hangs the board's objects on a running scene, so that a
// test sees the units it makes itself. Each test creates units through the board, moves time on
// with play() and then asks shows() or showsOneOf() which frame a named child sprite displays.
// Frame names go through frame(), which adds the sheet's prefix and the extension, so the tests
// write bare stems such as "healthbar_fill".
class UnitArtTest : public CampaignBattle
{
protected:
    void SetUp() override
    {
        CampaignBattle::SetUp();
        startBattle(0, GameMode::normal);
        board().getWaveGenerator().pause();
        // On a running scene the units' actions play as in the battle.
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        scene->addChild(layer().getObjectsNode());
        step();
    }

    // Frames of the board and of the actions together.
    void play(float seconds)
    {
        // The product is cut to whole frames: 2.5 s plays 150 of them, 1.f / 60 plays one, and
        // anything shorter than a frame plays none.
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame)
        {
            layer().update(1.f / 60);
            step();
        }
    }

    static engine::SpriteFrame* frame(const std::string& name)
    {
        return ImageManager::shared().spriteFrame("units::" + name + ".png");
    }

    // Whether the child sprite shows the frame.
    static bool shows(Unit* unit, const std::string& child, const std::string& name)
    {
        // A missing child, or one that is not a sprite, casts to null and counts as not showing
        // the frame, so a misspelt child name fails the check instead of crashing.
        auto* sprite = dynamic_cast<engine::Sprite*>(unit->getChildByName(child));
        return sprite && sprite->isFrameDisplayed(frame(name));
    }
    // Whether it shows one of the frames stem + "01" … stem + "0N".
    static bool showsOneOf(Unit* unit, const std::string& child, const std::string& stem, int count)
    {
        // The "0" is put before every number, so the names come out right for counts up to 9 only.
        for (int i = 1; i <= count; ++i)
            if (shows(unit, child, stem + "0" + std::to_string(i)))
                return true;
        return false;
    }

    // A creep walking the points.
    Unit* walker(const std::string& name, const std::vector<engine::Point>& route)
    {
        // The creep starts on the route's first point, so the route must not be empty.
        return board().createCreep(name, route, route.front());
    }
};

TEST_F(UnitArtTest, EveryShippedUnitAndDecorationFindsItsFrames)
{
    std::vector<std::string> units = {"infantry", "scout", "tank", "mech", "plane"};
    for (const char* tower : {"machinegun", "cannon", "tesla"})
        for (int level = 1; level <= 5; ++level)
            units.push_back(tower + std::to_string(level));
    for (const std::string& name : units)
    {
        // A fresh capture for each unit, opened before it is built, ties any logged line to that
        // unit's name.
        LogCapture log;
        // Only the tower names end in a digit, so the last character tells the two kinds apart:
        // "cannon3" becomes buildTower("cannon", 3), while "scout" goes to buildCreep. This holds
        // while levels have one digit.
        const bool tower = std::isdigit(static_cast<unsigned char>(name.back()));
        IntrusivePtr<Unit> unit =
            tower ? board().buildTower(name.substr(0, name.size() - 1), name.back() - '0', nullptr)
                  : board().buildCreep(name);
        ASSERT_TRUE(unit) << name;
        EXPECT_EQ(log.lines(), std::vector<std::string>{}) << name;
        auto* skin = dynamic_cast<engine::Sprite*>(unit->getChildByName(tower ? "base" : "skin"));
        ASSERT_NE(skin, nullptr) << name;
        EXPECT_NE(skin->getSpriteFrame(), nullptr) << name;
    }
    for (const char* kind : {"base_point", "flag_red", "flag_blue", "windmill", "smoke"})
    {
        LogCapture log;
        IntrusivePtr<engine::Sprite> decoration =
            xmlLoader::load_node<engine::Sprite>(std::string("ini/maps/animations/") + kind + ".xml");
        ASSERT_TRUE(decoration) << kind;
        EXPECT_TRUE(decoration->isFrameDisplayed(frame(std::string(kind) + "_01"))) << kind;
        EXPECT_EQ(log.lines(), std::vector<std::string>{}) << kind;
    }
}

TEST_F(UnitArtTest, ACreepWalksWithTheFramesOfItsFacingAndFallsWithItsDeathFrames)
{
    // Down the screen, then right, then up, then left.
    Unit* creep = walker("infantry", {{500, 700}, {500, 600}, {700, 600}, {700, 700}, {400, 700}});
    // The stops add up to 2.5, 7.5, 12.5 and 17.5 s, each well inside a leg of the route (the
    // turns come at 5, 10 and 15 s), so no check falls on a corner. Facing angles grow clockwise
    // on the screen: right is 0, down 90, left 180, up 270.
    struct Leg
    {
        float seconds;
        const char* frames;
    };
    // At half speed up and down the screen: 5 s down, 5 s right, 5 s up, 7.5 s left.
    for (const Leg& leg : {Leg{2.5f, "creep_infantry_walk_90_"}, Leg{5, "creep_infantry_walk_0_"},
                           Leg{5, "creep_infantry_walk_270_"}, Leg{5, "creep_infantry_walk_180_"}})
    {
        play(leg.seconds);
        EXPECT_TRUE(showsOneOf(creep, "skin", leg.frames, 4)) << leg.frames;
    }
    // Killed with about 5 s of road left, so it dies on the way and not at the end; the frame is
    // checked 18 frames later.
    creep->setCurrentHealth(0);
    play(0.3f);
    EXPECT_TRUE(showsOneOf(creep, "skin", "creep_infantry_death_", 5));
}

TEST_F(UnitArtTest, ATurretTurnsToItsTargetAndShowsItsFiringFrame)
{
    // Where the creep stands, with the tower at (600, 600), and the facing expected: (690, 690) is
    // up and to the right, which is 315 when angles grow clockwise from the right.
    struct Case
    {
        engine::Point creep;
        const char* facing;
    };
    for (const Case& c :
         {Case{{720, 600}, "0"}, Case{{600, 480}, "90"}, Case{{480, 600}, "180"}, Case{{690, 690}, "315"}})
    {
        SCOPED_TRACE(c.facing);
        Unit* tower = spawnTower("machinegun", {600, 600}, 2);
        Unit* creep = walker("tank", {c.creep, {c.creep.x + 1, c.creep.y}});
        // The route is one unit long and the speed is zero, so the creep stays put and its bearing
        // from the tower does not change during the case.
        creep->getMover().setDefaultVelocity(0);
        const std::string stem = std::string("tower_machinegun2_turret_") + c.facing + "_";
        bool fired = false;
        bool rested = false;
        // Looks after every single frame for 2 s and remembers what was seen, because the firing
        // and resting frames take turns and one look at the end would find just one of them.
        for (int f = 0; f < 120; ++f)
        {
            play(1.f / 60);
            fired = fired || shows(tower, "turret", stem + "02");
            rested = rested || shows(tower, "turret", stem + "01");
        }
        EXPECT_TRUE(fired);
        EXPECT_TRUE(rested);
        EXPECT_GT(board().getDamageTotal(tower), 0);
        // The next case builds on the same point, so the tower is removed and the creep killed; a
        // creep left alive could draw the next turret the wrong way.
        board().removeTower(tower, false);
        creep->setCurrentHealth(0);
        play(1);
    }
}

TEST_F(UnitArtTest, TheHealthBarIsDrawnFromTheUnitsSheet)
{
    Unit* creep = walker("infantry", {{500, 500}, {900, 500}});
    engine::Node* bar = creep->getHealthIndicator();
    auto* skin = dynamic_cast<engine::Sprite*>(creep->getChildByName("skin"));
    ASSERT_NE(skin, nullptr);
    std::vector<engine::Sprite*> parts;
    for (engine::Node* child : bar->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child))
            parts.push_back(sprite);
    ASSERT_EQ(parts.size(), 2u);
    for (engine::Sprite* part : parts)
        EXPECT_EQ(part->getTexture(), skin->getTexture()) << "one texture for the battlefield";
    // The order of the two sprites is not relied on. If neither shows the fill, the second is
    // taken and the next check fails.
    engine::Sprite* fill = parts[0]->isFrameDisplayed(frame("healthbar_fill")) ? parts[0] : parts[1];
    EXPECT_TRUE(fill->isFrameDisplayed(frame("healthbar_fill")));

    creep->setCurrentHealth(creep->getHealth() / 2);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_NEAR(fill->getBoundingBox().size.width, IndicatorWidth / 2, 1e-3);
}

}  // namespace
}  // namespace td::test
