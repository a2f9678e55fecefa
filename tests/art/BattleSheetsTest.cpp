// The battle's sheets: the effects listed under keys of their own draw from the units' texture, and every
// kind of battle frame keeps the canvas whose ground point art/README.md gives for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/sprite/SpriteSheetParser.h"
#include "engine/texture/TextureCache.h"
#include "tests/art/BattleFrames.h"
#include "tests/support/TestSupport.h"

namespace td::test
{
namespace
{

class BattleSheetsTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        resetCaches();
        // Comes after resetCaches(), which drops the FileUtils instance together with its paths.
        // With this search path the short "images/..." names resolve inside the resources folder.
        engine::FileUtils::getInstance()->setSearchPaths({resourcePath("")});
    }
    void TearDown() override
    {
        resetCaches();
        EngineTest::TearDown();
    }
    // Run before and after each test, so that neither textures nor search paths pass from one test
    // to another.
    static void resetCaches()
    {
        engine::TextureCache::resetInstance();
        engine::FileUtils::resetInstance();
    }
};

TEST_F(BattleSheetsTest, EffectListsDrawFromTheUnitsTexture)
{
    engine::SpriteFrameCache units;
    ASSERT_TRUE(units.addSpriteFramesWithFile("images/gamescene/units.plist"));
    // One infantry frame stands for the whole sheet: its texture is the one that every effect
    // frame must share.
    engine::Texture2D* texture = units.getSpriteFrameByName("creep_infantry_walk_0_01.png")->getTexture();
    for (const std::string& key : effectKeys())
    {
        std::string plist = "images/gamescene/" + key + ".plist";
        SCOPED_TRACE(plist);
        // A new cache for each key, so a frame is found only when that key's own list names it,
        // not because another list brought it in.
        engine::SpriteFrameCache cache;
        ASSERT_TRUE(cache.addSpriteFramesWithFile(plist));
        for (const std::string& name : effectFrames(key))
        {
            engine::SpriteFrame* frame = cache.getSpriteFrameByName(name);
            ASSERT_NE(frame, nullptr) << name;
            // Compares pointers: a second copy of the same picture would fail here.
            EXPECT_EQ(frame->getTexture(), texture) << name;
            // The effect list must also cut out the same rectangle as the units' list, or the two
            // would show different pictures under one name.
            const engine::Rect& same = units.getSpriteFrameByName(name)->getRect();
            EXPECT_TRUE(frame->getRect().origin.equals(same.origin) && frame->getRect().size.equals(same.size)) << name;
        }
    }
}

TEST_F(BattleSheetsTest, EveryKindOfFrameKeepsItsCanvas)
{
    struct Canvas
    {
        const char* prefix;
        float width, height;
    };
    // Longer prefixes first: the first that fits a frame's name decides.
    const Canvas canvases[] = {
        {"creep_tank_", 128, 112},    {"creep_plane_", 128, 128}, {"creep_boss_", 160, 160},
        {"creep_", 96, 96},           {"hero_knight_", 112, 112}, {"hero_ranger_", 112, 112},
        {"desant_", 96, 128},         {"tower_place_", 160, 112}, {"tower_", 160, 200},
        {"bullet_", 48, 48},          {"airplane", 256, 160},     {"mine_", 48, 36},
        {"healthbar_back", 36, 8},    {"healthbar_fill", 30, 4},  {"base_point_", 64, 96},
        {"flag_", 64, 64},            {"windmill_", 160, 192},    {"smoke_", 48, 96},
        {"shield_bubble_", 96, 96},   {"lighting", 256, 48},      {"fire2_", 48, 64},
        {"hill_", 48, 64},            {"splash1_", 64, 64},       {"electro_man_", 64, 64},
        {"electro_tank_", 96, 80},    {"ice_block", 64, 80},      {"selection_ring", 96, 48},
    };
    engine::SpriteFrameCache units;
    ASSERT_TRUE(units.addSpriteFramesWithFile("images/gamescene/units.plist"));
    // Old names begin like current ones: tower_cannon1.png would be held to the 160x200 of
    // "tower_". They are gathered here to be skipped below.
    std::vector<std::string> old = legacyUnitFrames();
    for (const std::string& name : battleUnitFrames())
    {
        // The names of the first stand-in art show today's art on its canvas.
        if (std::find(old.begin(), old.end(), name) != old.end())
            continue;
        // creep_tank_walk_0_01.png meets "creep_tank_" (128x112) before "creep_" (96x96), and the
        // break keeps the shorter prefix from being tried. A name that fits no prefix, such as
        // beam.png, is not compared.
        for (const Canvas& canvas : canvases)
            if (name.starts_with(canvas.prefix))
            {
                engine::SpriteFrame* frame = units.getSpriteFrameByName(name);
                ASSERT_NE(frame, nullptr) << name;
                // The original size is the whole canvas; the rectangle packed in the sheet may be
                // smaller where empty borders were trimmed.
                EXPECT_EQ(frame->getOriginalSize(), engine::Size(canvas.width, canvas.height)) << name;
                break;
            }
    }
}

}  // namespace
}  // namespace td::test
