/*
 * Exercises the image manager, which registers the frames of sprite sheets under a key and makes
 * sprites from frame names or image files. The fixture generates two plist sheets with their PNG
 * textures and a loose image in the test's own folder. The tests load and unload these and then
 * compare what the manager, the engine's shared frame cache and its texture cache still know.
 * Frames are looked up as key, "::" and frame name, so "a.png" loaded under "logo" is
 * "logo::a.png".
 */
#include <gtest/gtest.h>

#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/texture/Placeholder.h"
#include "engine/texture/TextureCache.h"
#include "ml/ImageManager.h"
#include "tests/ml_resources/ResourceTest.h"

namespace
{

// Builds the plist entry of one frame. `rect` is written as "{{x,y},{w,h}}"; the zero offset, the
// missing rotation and the 8 x 8 source size describe an untrimmed frame.
std::string frame(const std::string& name, const std::string& rect)
{
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
           "<key>sourceSize</key><string>{8,8}</string></dict>";
}

// A sheet of the frames a.png and b.png on a 16 x 8 texture of its own.
std::string sheet(const std::string& texture)
{
    // The texture name is relative to the sheet: "logo.png" in sheets/logo.plist is found as
    // sheets/logo.png.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" +
           frame("a.png", "{{0,0},{8,8}}") + frame("b.png", "{{8,0},{8,8}}") +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>" +
           texture + "</string></dict></dict></plist>";
}

// Both sheets use the same frame names on different textures, so only the key or the sheet path
// can tell their frames apart.
class ImageManagerTest : public td::test::ResourceTest
{
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        write("sheets/logo.plist", sheet("logo.png"));
        writePng("sheets/logo.png", 16, 8);
        write("sheets/other.plist", sheet("other.png"));
        writePng("sheets/other.png", 16, 8);
        writePng("images/plain.png", 4, 2);
    }
    static ImageManager& images() { return ImageManager::shared(); }
};

TEST_F(ImageManagerTest, FramesAreNamedByKeyAndStayOutOfTheSharedCache)
{
    images().load_plist("sheets/logo.plist", "logo");
    engine::SpriteFrame* a = images().spriteFrame("logo::a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getRect().origin.x, 0.f);
    // Frame b starts at x = 8 in the sheet, which tells it from frame a at 0.
    EXPECT_EQ(images().spriteFrame("logo::b.png")->getRect().origin.x, 8.f);
    // The bare name must find nothing, neither here nor in the engine's cache, or sheets with
    // equal frame names would clash.
    EXPECT_EQ(images().spriteFrame("a.png"), nullptr);
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("a.png"), nullptr);
    EXPECT_EQ(images().textureForPLIST("sheets/logo.plist"), a->getTexture());
}

TEST_F(ImageManagerTest, KeyDefaultsToTheSheet)
{
    // Without a key argument, the path of the sheet serves as the key.
    images().load_plist("sheets/logo.plist");
    EXPECT_NE(images().spriteFrame("sheets/logo.plist::a.png"), nullptr);
}

TEST_F(ImageManagerTest, SheetLoadedTwiceRegistersOnce)
{
    images().load_plist("sheets/logo.plist", "logo");
    engine::SpriteFrame* first = images().spriteFrame("logo::a.png");
    images().load_plist("sheets/logo.plist", "logo");
    // A loaded sheet is recognised by its path, so a second load is skipped even under a new key,
    // and no "another::" names appear.
    images().load_plist("sheets/logo.plist", "another");
    EXPECT_EQ(images().spriteFrame("logo::a.png"), first);
    EXPECT_EQ(images().spriteFrame("another::a.png"), nullptr);
}

TEST_F(ImageManagerTest, FrameNameRegisteredTwiceKeepsTheFirstFrame)
{
    images().load_plist("sheets/logo.plist", "logo");
    engine::SpriteFrame* first = images().spriteFrame("logo::a.png");
    ASSERT_NE(first, nullptr);
    td::test::LogCapture log;
    // A different sheet under the same key: its a.png would also become "logo::a.png". The name
    // stays with the first frame, and the log says which sheet lost.
    images().load_plist("sheets/other.plist", "logo");
    EXPECT_EQ(images().spriteFrame("logo::a.png"), first);
    EXPECT_TRUE(log.contains("frame [logo::a.png] of [sheets/other.plist] is already loaded"));
}

TEST_F(ImageManagerTest, UnloadForgetsTheFramesOfTheKeyAndTheirTexture)
{
    images().load_plist("sheets/logo.plist", "logo");
    images().load_plist("sheets/other.plist", "other");
    td::test::LogCapture log;
    images().unload_plist("logo");
    // Compares the whole log, so it must come before the failed texture lookup below, which adds a
    // line. No frame of "other" may be listed.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"unload: [logo::a.png]", "unload: [logo::b.png]"}));
    EXPECT_EQ(images().spriteFrame("logo::a.png"), nullptr);
    EXPECT_NE(images().spriteFrame("other::a.png"), nullptr);
    EXPECT_EQ(images().textureForPLIST("sheets/logo.plist"), nullptr);
    EXPECT_TRUE(log.contains("texture for plist[sheets/logo.plist] not found"));
    EXPECT_NE(images().textureForPLIST("sheets/other.plist"), nullptr);

    // Unloading must also forget that the sheet was loaded; otherwise this load would be skipped
    // as a repeat.
    images().load_plist("sheets/logo.plist", "logo");
    EXPECT_NE(images().spriteFrame("logo::a.png"), nullptr);
}

TEST_F(ImageManagerTest, ReservedSheetsUnloadTogetherAndTheirTexturesGo)
{
    images().load_plist("sheets/logo.plist");
    images().load_plist("sheets/other.plist");
    // Only one of the two sheets is reserved, so the other shows that unreserved ones survive.
    images().addUnloadPlist("sheets/logo.plist");
    step();  // what the loading made is released at the end of its frame
    auto* textures = engine::TextureCache::getInstance();
    // Shows that the texture was cached to begin with, so its absence after the unload means
    // something.
    ASSERT_NE(textures->getTextureForKey("sheets/logo.png"), nullptr);
    images().unloadReservedPlists();
    EXPECT_EQ(images().spriteFrame("sheets/logo.plist::a.png"), nullptr);
    EXPECT_EQ(textures->getTextureForKey("sheets/logo.png"), nullptr);
    EXPECT_NE(textures->getTextureForKey("sheets/other.png"), nullptr);
    // The reservations are used up.
    images().load_plist("sheets/logo.plist");
    // With no reservation left, this call must leave the freshly loaded sheet alone.
    images().unloadReservedPlists();
    EXPECT_NE(images().spriteFrame("sheets/logo.plist::a.png"), nullptr);
}

TEST_F(ImageManagerTest, SpritesOfFramesAndOfImageFiles)
{
    images().load_plist("sheets/logo.plist", "logo");
    // One function serves both kinds of name: a registered frame first, an image path further
    // down.
    IntrusivePtr<engine::Sprite> fromFrame = ImageManager::sprite("logo::b.png");
    ASSERT_NE(fromFrame, nullptr);
    EXPECT_TRUE(fromFrame->isFrameDisplayed(images().spriteFrame("logo::b.png")));
    IntrusivePtr<engine::Sprite> fromFile = ImageManager::sprite("images/plain.png");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getContentSize().width, 4.f);
    EXPECT_EQ(ImageManager::texture("images/plain.png"), fromFile->getTexture());
}

TEST_F(ImageManagerTest, SpriteThatCannotBeMadeIsThePlaceholder)
{
    td::test::LogCapture log;
    // One name looks like a file and the other like a keyed frame. Both give a visible placeholder
    // and not null, so callers can use the result unchecked.
    for (const char* name : {"images/missing.png", "logo::missing.png"})
    {
        IntrusivePtr<engine::Sprite> sprite = ImageManager::sprite(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_EQ(sprite->getTexture(), engine::placeholderTexture());
        EXPECT_TRUE(log.contains(std::string("no sprite frame or image [") + name + "]"));
    }
}

TEST_F(ImageManagerTest, TextureOfAFrameNameStops)
{
    images().load_plist("sheets/logo.plist", "logo");
    // Textures are asked for by image file. A frame name ends the process even though its frame is
    // loaded; gtest runs the call in a child process and matches the pattern against its error
    // output.
    EXPECT_DEATH(ImageManager::texture("logo::a.png"), "ml/ImageManager");
}

}  // namespace
