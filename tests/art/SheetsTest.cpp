// The committed sprite sheets and single images: they read with the engine's property-list and sheet
// readers, every frame lies on its texture, and the frames the screens name are there.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/sprite/SpriteSheetParser.h"
#include "engine/texture/TextureCache.h"
#include "tests/art/ArtFiles.h"
#include "tests/art/BattleFrames.h"
#include "tests/support/TestSupport.h"

namespace td::test
{
namespace
{

// One row of the table that drives both suites below: SheetsTest reads the list with the parser
// alone, SheetLoadTest sends the same row through the frame cache.
struct SheetCase
{
    // Relative to the resource folder. It has to end in ".plist", since the expected texture name
    // is cut out of it by length.
    std::string plist;
    // The complete content of the sheet, not a sample: a frame missing from the list file and a
    // frame missing here both fail. Order and repeats do not matter, as the comparison is made on
    // sets.
    std::vector<std::string> frames;
    // Empty: the texture beside the list, named like it; a part of another sheet names that one's.
    std::string texture;
    // Also made at twice the pixels (the battle's units are not: see art/sheets/units/sheet.conf).
    bool doubled;
};

// The test framework prints a failing parameter through this operator; without it the row would
// show up as raw bytes. It has to stay in the namespace of SheetCase to be found by
// argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const SheetCase& sheet)
{
    return out << sheet.plist;
}

// The six effect lists (splash, fire2, electro, lighting and both healing ones) are parts of the
// units sheet: they have their own frames but name units.png as texture. Their `doubled` is false
// like that of units.plist, because the check looks at the shared texture.
const SheetCase kSheets[] = {
    {"images/ui/ui.plist",
     {"button_normal.png",
      "button_selected.png",
      "button_disabled.png",
      "icon_settings.png",
      "icon_settings_pressed.png",
      "icon_sound.png",
      "icon_sound_off.png",
      "icon_music.png",
      "icon_music_off.png",
      "icon_close.png",
      "icon_close_pressed.png",
      "icon_back.png",
      "icon_back_pressed.png",
      "icon_yes.png",
      "icon_yes_pressed.png",
      "icon_no.png",
      "icon_no_pressed.png",
      "lock.png",
      "window.png",
      "dialog.png",
      "slider_bar.png",
      "slider_progress.png",
      "slider_ball.png",
      "slider_ball_pressed.png",
      "slider_ball_disabled.png",
      "scroll_item.png",
      "scroll_item_pressed.png",
      "scroll_indicator.png",
      "loading_frame.png",
      "loading_fill.png",
      "spinner.png"},
     "",
     true},
    {"images/title/title.plist",
     {"logo.png", "cloud1.png", "cloud2.png", "pennant01.png", "pennant02.png", "pennant03.png", "pennant04.png",
      "bird01.png", "bird02.png", "bird03.png", "bird04.png"},
     "",
     true},
    {"images/gamescene/units.plist", battleUnitFrames(), "", false},
    {"images/gamescene/splash.plist", effectFrames("splash"), "units.png", false},
    {"images/gamescene/fire2.plist", effectFrames("fire2"), "units.png", false},
    {"images/gamescene/electro.plist", effectFrames("electro"), "units.png", false},
    {"images/gamescene/lighting.plist", effectFrames("lighting"), "units.png", false},
    {"images/gamescene/healing.blue.plist", effectFrames("healing.blue"), "units.png", false},
    {"images/gamescene/healing.red.plist", effectFrames("healing.red"), "units.png", false},
    {"images/gamescene/interface.plist", battleInterfaceFrames(), "", true},
    {"images/gamescene/buttoln_skills.plist", skillFlashFrames(), "", true},
    {"images/meta/meta.plist",
     {"badge_new.png",     "bar_exp.png",          "bar_fill.png",          "bar_frame.png",
      "bar_next.png",      "box_closed.png",       "box_open.png",          "bubble.png",
      "button_blue.png",   "button_blue_pressed.png", "button_disabled.png", "button_gold.png",
      "button_gold_pressed.png", "button_green.png", "button_green_pressed.png", "button_meta.png",
      "button_meta_pressed.png", "card.png",       "card_info.png",         "check.png",
      "fuel.png",          "gift_fuel.png",        "gift_gift.png",         "gift_gold.png",
      "gift_item1.png",    "gift_item2.png",       "gift_item3.png",        "gift_ticket.png",
      "hand.png",          "hero1.png",            "hero2.png",             "hero3.png",
      "heropoint.png",     "icon_info.png",        "icon_info_pressed.png", "icon_info_poor.png",
      "icon_info_poor_pressed.png", "lock.png",    "mark_next.png",         "mark_off.png",
      "mark_on.png",       "menu_daily.png",       "menu_daily_pressed.png", "menu_heroes.png",
      "menu_heroes_pressed.png", "menu_lab.png",   "menu_lab_pressed.png",  "menu_shop.png",
      "menu_shop_pressed.png", "menu_slots.png",   "menu_slots_pressed.png", "menu_wheel.png",
      "menu_wheel_pressed.png", "plate.png",       "sector_plate.png",      "skill0.png",
      "skill0_pressed.png", "skill1.png",          "skill1_pressed.png",    "skill2.png",
      "skill2_pressed.png", "skill3.png",          "skill3_pressed.png",    "skill4.png",
      "skill4_pressed.png", "symbol_bell.png",     "symbol_cherry.png",     "symbol_seven.png",
      "ticket.png",        "towerpoint.png",       "wheel_hub.png",         "wheel_pointer.png"},
     "",
     true},
};

// Parses the list anew for each test. A fatal failure in SetUp keeps the test body from running,
// so the bodies can rely on a parsed sheet.
class SheetsTest : public ::testing::TestWithParam<SheetCase>
{
protected:
    void SetUp() override
    {
        // SheetLoadTest gives the shared instance search paths of its own; starting from a fresh
        // one keeps the result independent of the order of the tests.
        engine::FileUtils::resetInstance();
        plistPath = resourcePath(GetParam().plist);
        // Has to exist before the file is read, so that messages from both the reading and the
        // parsing are caught.
        LogCapture log;
        engine::ValueMap root = engine::FileUtils::getInstance()->getValueMapFromFile(plistPath);
        ASSERT_TRUE(parser.parse(root)) << plistPath << ": " << parser.getError();
        // The message after the macro is evaluated only when the expectation fails, so front() is
        // not reached on an empty list.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        // `root` ends with this function, while the tests still need the raw texture name and size
        // to compare with what the parser made of them.
        meta = root["metadata"].asValueMap();
    }
    void TearDown() override { engine::FileUtils::resetInstance(); }

    // Follows the name the list gives, not the one the table expects, so the tests look at the
    // file the engine would open. The two strings are joined without a separator: folderOf has to
    // leave the slash at the end.
    std::string texturePath() const { return folderOf(plistPath) + parser.getTextureFileName(); }

    std::string plistPath;
    engine::SpriteSheetParser parser;
    engine::ValueMap meta;
};

// Checks the texture name as the parser gives it and as the metadata holds it, then compares the
// declared size with the image file itself.
TEST_P(SheetsTest, NamesItsTextureBesideItInFormat2)
{
    std::string plist = GetParam().plist;
    // The 7 stands for the six characters of ".plist" and the slash. For "images/ui/ui.plist" the
    // length is 18 and the last slash is at 9, so 18 - 9 - 7 = 2 characters are taken from
    // position 10: "ui", which gives "ui.png".
    std::string expected =
        plist.substr(plist.find_last_of('/') + 1, plist.size() - plist.find_last_of('/') - 7) + ".png";
    // For a part the name of the list says nothing about the texture: splash.plist has to name
    // units.png, not splash.png.
    if (!GetParam().texture.empty())
        expected = GetParam().texture;
    EXPECT_EQ(parser.getFormat(), 2);
    EXPECT_EQ(parser.getTextureFileName(), expected);
    EXPECT_EQ(meta["textureFileName"].asString(), expected);
    auto size = imageSize(texturePath());
    // Fatal, because the size is dereferenced at the end of the test.
    ASSERT_TRUE(size) << texturePath();
    engine::Size declared;
    ASSERT_TRUE(engine::SpriteSheetParser::parseSize(meta["size"].asString(), declared));
    // A list and a texture that were not written together show up here as soon as their sizes
    // differ.
    EXPECT_EQ(declared, *size);
}

// The same sheet at twice the pixels beside it, which the one property list describes in 1x pixels
// (or none, for a sheet made at 1x only).
TEST_P(SheetsTest, HasATextureOfTwiceThePixelsBesideIt)
{
    std::string stem = texturePath().substr(0, texturePath().size() - 4);
    auto single = imageSize(texturePath());
    auto doubled = imageSize(stem + "@2x.png");
    if (!GetParam().doubled)
    {
        // A sheet made at 1x only leaves no texture of another size behind to be taken for it.
        EXPECT_FALSE(doubled) << stem;
        return;
    }
    // Both sizes are dereferenced below, so a missing file of either kind has to end the test
    // here.
    ASSERT_TRUE(single && doubled) << stem;
    EXPECT_EQ(doubled->width, single->width * 2);
    EXPECT_EQ(doubled->height, single->height * 2);
}

TEST_P(SheetsTest, HoldsExactlyTheFramesTheScreensName)
{
    // Collecting into a set makes the comparison independent of the order in which the parser
    // lists the frames.
    std::set<std::string> names;
    for (const auto& frame : parser.getFrames())
        names.insert(frame.name);
    const auto& expected = GetParam().frames;
    EXPECT_EQ(names, std::set<std::string>(expected.begin(), expected.end()));
}

// The first half checks the frame against the texture, the second half against the untrimmed image
// it was cut from.
TEST_P(SheetsTest, EveryFrameLiesOnTheTextureWithinItsSourceImage)
{
    auto texture = imageSize(texturePath());
    ASSERT_TRUE(texture);
    // Two opposite corners are enough to check against this rectangle: if both lie inside it, so
    // does the whole upright frame.
    engine::Rect page(0, 0, texture->width, texture->height);
    for (const auto& f : parser.getFrames())
    {
        // Adds the name of the frame to every failure in this round of the loop.
        SCOPED_TRACE(f.name);
        // The checks below compare width with width and height with height; a frame stored turned
        // by a quarter would swap the two.
        EXPECT_FALSE(f.rotated);
        EXPECT_FALSE(f.rect.isEmpty());
        EXPECT_TRUE(page.containsPoint(f.rect.origin));
        EXPECT_TRUE(page.containsPoint(engine::Vec2(f.rect.getMaxX(), f.rect.getMaxY())));
        // The trimmed part, moved by its offset from the source centre, stays inside the source image.
        EXPECT_LE(std::abs(f.offset.x) * 2 + f.rect.size.width, f.originalSize.width);
        // A part of height h whose centre is moved by d reaches h/2 + d from the middle, and that
        // may be at most H/2; doubled, this is 2d + h <= H. With h = 10 and H = 32 an offset of 7
        // fits (24), an offset of 12 does not (34).
        EXPECT_LE(std::abs(f.offset.y) * 2 + f.rect.size.height, f.originalSize.height);
    }
}

TEST_P(SheetsTest, FramesKeepTwoFreePixelsBetweenThem)
{
    // Frames that show the same pixels share one place; every other pair lies apart.
    const auto& frames = parser.getFrames();
    // Starting j after i visits each pair once and never compares a frame with itself.
    for (size_t i = 0; i < frames.size(); ++i)
        for (size_t j = i + 1; j < frames.size(); ++j)
        {
            const engine::Rect& a = frames[i].rect;
            const engine::Rect& b = frames[j].rect;
            // Only a full match of position and size counts as sharing. Frames that overlap in
            // part, or start at the same corner with different sizes, go on to the check below and
            // fail it.
            if (a.origin.equals(b.origin) && a.size.equals(b.size))
                continue;
            // A gap along one axis is enough. If a ends at x = 10, b may start at 12 but not at
            // 11. The free pixels keep a neighbour's colours out when the texture is filtered.
            bool apart = a.getMaxX() + 2 <= b.getMinX() || b.getMaxX() + 2 <= a.getMinX() ||
                         a.getMaxY() + 2 <= b.getMinY() || b.getMaxY() + 2 <= a.getMinY();
            EXPECT_TRUE(apart) << frames[i].name << " and " << frames[j].name;
        }
}

TEST_P(SheetsTest, FramesOfOneAnimationShareTheirSourceSize)
{
    // "creep_tank_walk01.png" … "04": the same canvas, so that playing them does not shift the unit.
    std::map<std::string, engine::Size> sizeOfAnimation;
    for (const auto& f : parser.getFrames())
    {
        // Finds the last character before the digits that precede ".png". "creep_tank_walk01.png"
        // has 21 characters, so the search starts at 16 and stops at the "k" at 14; 14 + 3 equals
        // 21 - 4, which means exactly two digits. "logo.png" and names with four digits such as
        // "fire2_0001.png" are passed over.
        size_t digits = f.name.find_last_not_of("0123456789", f.name.size() - 5);
        if (digits + 3 != f.name.size() - 4)
            continue;
        std::string stem = f.name.substr(0, digits + 1);
        // emplace leaves an existing entry alone, so the first frame of an animation sets the size
        // and the later ones are measured against it.
        auto [it, added] = sizeOfAnimation.emplace(stem, f.originalSize);
        EXPECT_EQ(it->second, f.originalSize) << f.name;
    }
}

// Runs each test of the fixture once per row, so a sheet added to the table is checked without
// further code.
INSTANTIATE_TEST_SUITE_P(Committed, SheetsTest, ::testing::ValuesIn(kSheets));

// The whole way a screen takes: the frame cache reads the sheet and loads its texture.
class SheetLoadTest : public EngineTest, public ::testing::WithParamInterface<SheetCase>
{
protected:
    void SetUp() override
    {
        // The caches are reset inside the base class's set-up and tear-down: after the first here,
        // before the second in TearDown.
        EngineTest::SetUp();
        resetCaches();
    }
    void TearDown() override
    {
        resetCaches();
        EngineTest::TearDown();
    }
    static void resetCaches()
    {
        // Goes from the user to the used: frames refer to textures, and textures are read through
        // the file utilities.
        engine::SpriteFrameCache::resetInstance();
        engine::TextureCache::resetInstance();
        engine::FileUtils::resetInstance();
    }
};

TEST_P(SheetLoadTest, FramesComeFromTheSpriteFrameCache)
{
    // Lets the list be named by its relative path, just as it stands in the table.
    engine::FileUtils::getInstance()->setSearchPaths({resourcePath("")});
    LogCapture log;
    auto* cache = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(GetParam().plist));
    for (const std::string& name : GetParam().frames)
    {
        engine::SpriteFrame* frame = cache->getSpriteFrameByName(name);
        // Fatal, since the next line calls the frame. A frame without a texture does not end the
        // loop, so the others are still checked.
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_NE(frame->getTexture(), nullptr) << name;
    }
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

INSTANTIATE_TEST_SUITE_P(Committed, SheetLoadTest, ::testing::ValuesIn(kSheets));

TEST(ArtImagesTest, SingleImagesHaveTheirSizes)
{
    struct ImageCase
    {
        const char* path;
        // Floating point to match engine::Size; whole numbers of this range are exact in a float,
        // so comparing with == is sound.
        float width, height;
    };
    // The sizes are those of the file at exactly this path; a doubled "@2x" file beside it is not
    // looked at here.
    const ImageCase images[] = {
        {"images/title/background.png", 1792, 768},
        {"images/maps/map1.jpg", 1704, 960},
        {"images/maps/map2.jpg", 1704, 960},
        {"images/maps/map3.jpg", 1704, 960},
        {"images/maps/map4.jpg", 1704, 960},
        {"images/maps/map5.jpg", 1704, 960},
        {"images/maps/map6.jpg", 1704, 960},
        {"images/maps/tile_grass.png", 128, 128},
        {"images/square.png", 1, 1},
        {"images/loading.png", 96, 96},
        {"images/maings/progbar1.png", 520, 56},
        {"images/maings/progbar2.png", 496, 32},
        {"images/gamescene/circle.png", 512, 512},
        {"images/gamescene/unactive_slot.png", 160, 112},
        {"images/gamescene/active_slot/active_slot_01.png", 160, 112},
        {"images/gamescene/active_slot/active_slot_15.png", 160, 112},
        {"images/effects/ice_block.png", 64, 80},
        {"images/effects/ice1.png", 40, 32},
        {"images/effects/ice2.png", 40, 32},
        {"images/effects/ice3.png", 40, 32},
        {"images/gamescene/icon_pause.png", 100, 100},
        {"images/gamescene/speed_button_x2.png", 100, 100},
        {"images/gamescene/button_desant_1_3.png", 112, 112},
        {"images/gamescene/button_mine_1.png", 112, 112},
        {"images/gamescene/hero1_2.png", 112, 112},
        {"images/gamescene/hero_progressbar2.png", 84, 16},
        {"images/gamescene/empty_touch.png", 64, 64},
        {"images/gamescene/menucreatetower/menu_lock2.png", 96, 96},
        {"images/meta/panel.png", 1100, 540},
        {"images/meta/wheel.png", 460, 460},
        {"images/meta/slotmachine.png", 640, 420},
        {"images/itemshop/bonus_bomb.png", 120, 120},
        {"images/itemshop/bonus_freeze.png", 120, 120},
        {"images/itemshop/bonus_medkit.png", 120, 120},
        {"images/laboratory/icon_machinegun.png", 128, 160},
        {"images/laboratory/icon_cannon.png", 128, 160},
        {"images/laboratory/icon_tesla.png", 128, 160},
    };
    for (const ImageCase& image : images)
    {
        auto size = imageSize(resourcePath(image.path));
        // A missing image ends the test at once, while a wrong size is only recorded and the loop
        // goes on.
        ASSERT_TRUE(size) << image.path;
        EXPECT_EQ(*size, engine::Size(image.width, image.height)) << image.path;
    }
}

}  // namespace
}  // namespace td::test
