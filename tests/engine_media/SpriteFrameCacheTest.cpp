/*
 * Writes small property-list sheets to disk, loads them through addSpriteFramesWithFile and checks
 * what the frame cache then answers by name: rectangle, rotation, offset, source size and texture.
 * Whether a sheet counts as loaded is asked separately from its frames, so the tests can see that
 * the two stay in step after failures, replacements and removals. The frame cache and the texture
 * cache behind it are shared instances, and several expectations hold only if both are empty when
 * a test begins.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/sprite/SpriteSheetParser.h"
#include "engine/texture/TextureCache.h"
#include "tests/engine_media/MediaTest.h"
#include "tests/engine_media/SheetFixtures.h"

using engine::Rect;
using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Vec2;

namespace td::test
{
namespace
{

// Only puts files on disk; no sheet is loaded here. Each test loads what it needs, and the
// malformed-sheet test depends on this, since it expects the cache to hold no frames at all.
class SpriteFrameCacheTest : public MediaTest
{
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        writePng("sheet.png", 64, 64);
        writeText("sheet2.plist", sheetFormat2());
        // No atlas.png exists at the top level, so sheet3.plist can find its texture only by
        // looking in its own directory.
        writePng("sub/atlas.png", 32, 32);
        writeText("sub/sheet3.plist", sheetFormat3());
        // Shares its base name with sheet0.plist. That sheet names no texture, so the cache has to
        // derive the image from the sheet's own name.
        writePng("sheet0.png", 32, 32);
        writeText("sheet0.plist", sheetFormat0());
    }
    SpriteFrameCache& cache() { return *SpriteFrameCache::getInstance(); }
};

TEST_F(SpriteFrameCacheTest, Format2FramesKeepRectRotationOffsetAndSourceSize)
{
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet2.plist"));
    EXPECT_TRUE(cache().isSpriteFramesWithFileLoaded("sheet2.plist"));
    struct Case
    {
        const char* name;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size original;
    } cases[] = {
        {"plain.png", Rect(0, 0, 16, 8), false, Vec2(0, 0), Size(16, 8)},
        {"trimmed.png", Rect(16, 0, 10, 6), false, Vec2(2, -1), Size(20, 12)},
        {"turned.png", Rect(0, 16, 12, 20), true, Vec2(0, 0), Size(12, 20)},
    };
    // A pure lookup that loads nothing. Since no line here asks for sheet.png, a non-null result
    // shows that loading the sheet brought its image into the shared texture cache.
    engine::Texture2D* texture = engine::TextureCache::getInstance()->getTextureForKey("sheet.png");
    ASSERT_NE(texture, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SpriteFrame* frame = cache().getSpriteFrameByName(c.name);
        ASSERT_NE(frame, nullptr);
        // The size is that of the upright image. turned.png keeps 12 x 20 here although it covers
        // 20 x 12 texture pixels, x 0 to 20 and y 16 to 36; code that samples the texture must
        // swap the sides when isRotated() is true.
        EXPECT_EQ(frame->getRect(), c.rect);
        EXPECT_EQ(frame->isRotated(), c.rotated);
        EXPECT_EQ(frame->getOffset(), c.offset);
        EXPECT_EQ(frame->getOriginalSize(), c.original);
        // Compared by pointer: the frames of a sheet share one texture object instead of each
        // holding its own.
        EXPECT_EQ(frame->getTexture(), texture);
    }
}

TEST_F(SpriteFrameCacheTest, Format3UsesTheTextureNextToTheSheetAndAliases)
{
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sub/sheet3.plist"));
    SpriteFrame* hero = cache().getSpriteFrameByName("hero_01.png");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getRect(), Rect(2, 2, 8, 10));
    EXPECT_TRUE(hero->isRotated());
    EXPECT_EQ(hero->getOffset(), Vec2(1, 1));
    EXPECT_EQ(hero->getOriginalSize(), Size(12, 14));
    EXPECT_EQ(hero->getTexture()->getPath(), path("sub/atlas.png"));
    // An alias is a second name for the same frame object, not a copy, so a pointer comparison
    // holds.
    EXPECT_EQ(cache().getSpriteFrameByName("hero_first"), hero);
    SpriteFrame* second = cache().getSpriteFrameByName("hero_02.png");
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->isRotated());
    auto names = cache().getSpriteFrameNamesFromFile("sub/sheet3.plist");
    // Two frames plus the alias hero_first: names are counted, not frame objects.
    EXPECT_EQ(names.size(), 3u);
}

TEST_F(SpriteFrameCacheTest, Format0WithoutMetadataTakesTheSheetsOwnImage)
{
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet0.plist"));
    SpriteFrame* frame = cache().getSpriteFrameByName("old.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRect(), Rect(4, 6, 10, 12));
    EXPECT_EQ(frame->getOffset(), Vec2(1, -2));
    EXPECT_EQ(frame->getOriginalSize(), Size(14, 16));
    EXPECT_EQ(frame->getTexture()->getPath(), path("sheet0.png"));
}

// The second argument overrides the textureFileName in the sheet's metadata. The rectangles still
// come from the sheet, so other.png has the same 64 x 64 size to keep them inside the texture.
TEST_F(SpriteFrameCacheTest, AnExplicitTextureReplacesTheNamedOne)
{
    writePng("other.png", 64, 64);
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet2.plist", "other.png"));
    EXPECT_EQ(cache().getSpriteFrameByName("plain.png")->getTexture()->getPath(), path("other.png"));
    // The named image must not be loaded on the side, even though sheet.png exists on disk and
    // could be.
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey("sheet.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, MalformedSheetsAddNothingAndSayWhy)
{
    // Each row pairs a broken sheet with a fragment of the message it must log. The rows fail at
    // different stages: no frames at all, a bad entry, an unknown format, a frame beyond the
    // texture (60 + 16 = 76 in a 64-pixel image) and a texture file that does not exist.
    struct Case
    {
        const char* file;
        std::string text;
        const char* logged;
    } cases[] = {
        {"noframes.plist", plist("<key>metadata</key><dict/>"), "no \"frames\" dictionary"},
        {"badrect.plist",
         plist("<key>frames</key><dict>" + frame2("a.png", "{{0,0},{16,8}}", "{0,0}", false, "{16,8}") +
               frame2("b.png", "{{0,0},{16}}", "{0,0}", false, "{16,8}") +
               "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
               "<key>textureFileName</key><string>sheet.png</string></dict>"),
         "frame 'b.png' has a bad \"frame\" '{{0,0},{16}}'"},
        {"format7.plist",
         plist(
             "<key>frames</key><dict/><key>metadata</key><dict><key>format</key><integer>7</integer></dict>"),
         "unsupported format 7"},
        {"notdict.plist", plist("<key>frames</key><dict><key>x.png</key><string>oops</string></dict>"),
         "frame 'x.png' is not a dictionary"},
        {"outside.plist",
         plist("<key>frames</key><dict>" + frame2("big.png", "{{60,60},{16,16}}", "{0,0}", false, "{16,16}") +
               "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
               "<key>textureFileName</key><string>sheet.png</string></dict>"),
         "frame 'big.png' lies outside its 64x64 texture"},
        {"notexture.plist",
         plist("<key>frames</key><dict>" + frame2("a.png", "{{0,0},{16,8}}", "{0,0}", false, "{16,8}") +
               "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
               "<key>textureFileName</key><string>nothere.png</string></dict>"),
         "texture [nothere.png] of sprite sheet ["},
        {"garbage.plist", "this is no property list", "garbage.plist]: no \"frames\" dictionary"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        writeText(c.file, c.text);
        // Made anew for each row, so a message logged for an earlier sheet cannot satisfy this
        // one.
        LogCapture log;
        EXPECT_FALSE(cache().addSpriteFramesWithFile(c.file));
        EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "" : log.lines().back());
        EXPECT_TRUE(log.contains(c.file));
        // Loading is all or nothing. In badrect.plist the valid a.png comes before the broken
        // b.png, and it must not be left behind in the cache.
        EXPECT_TRUE(cache().getSpriteFrames().empty());
        // A failed sheet must not be remembered as loaded, or a later call could take it for done
        // and report success without any frames.
        EXPECT_FALSE(cache().isSpriteFramesWithFileLoaded(c.file));
    }
    // Kept out of the table because the loop writes each row's file before loading it, and this
    // case needs the file to be absent.
    LogCapture log;
    EXPECT_FALSE(cache().addSpriteFramesWithFile("nothere.plist"));
    EXPECT_TRUE(log.contains("sprite sheet not found [nothere.plist]"));
}

// The parser accepts spaces around any token and exponents (3e1 is 30), but wants exactly the
// nested two-pair shape: trailing text, a missing number, a flat list of four, an empty text and
// nan are all refused.
TEST_F(SpriteFrameCacheTest, GeometryTextTable)
{
    struct Case
    {
        const char* text;
        bool ok;
        Rect rect;
    } cases[] = {
        {"{{1,2},{3,4}}", true, Rect(1, 2, 3, 4)},
        {" { { 1.5 , -2 } , { 3e1 , 4 } } ", true, Rect(1.5f, -2, 30, 4)},
        {"{{1,2},{3,4}}x", false, {}},
        {"{{1,2},{3}}", false, {}},
        {"{1,2,3,4}", false, {}},
        {"", false, {}},
        {"{{a,2},{3,4}}", false, {}},
        {"{{nan,2},{3,4}}", false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Rect rect;
        EXPECT_EQ(engine::SpriteSheetParser::parseRect(c.text, rect), c.ok);
        // The rectangle is compared only after success; what the output holds after a failed parse
        // is not promised.
        if (c.ok)
        {
            EXPECT_EQ(rect, c.rect);
        }
    }
    Vec2 point;
    EXPECT_TRUE(engine::SpriteSheetParser::parseVec2("{-3,4.5}", point));
    EXPECT_EQ(point, Vec2(-3, 4.5f));
    EXPECT_FALSE(engine::SpriteSheetParser::parseVec2("{-3}", point));
}

// Two sheets define plain.png, so removing the first by file must go by which sheet a frame came
// from now, not just by the names the first sheet listed.
TEST_F(SpriteFrameCacheTest, RemovingASheetKeepsFramesAnotherSheetReplaced)
{
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet2.plist"));
    writeText("again.plist", plist("<key>frames</key><dict>" +
                                   frame2("plain.png", "{{0,0},{4,4}}", "{0,0}", false, "{4,4}") +
                                   "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                                   "<key>textureFileName</key><string>sheet.png</string></dict>"));
    // The later sheet wins: plain.png changes from 16 x 8 to 4 x 4 and from here on belongs to
    // again.plist.
    ASSERT_TRUE(cache().addSpriteFramesWithFile("again.plist"));
    cache().removeSpriteFramesFromFile("sheet2.plist");
    EXPECT_FALSE(cache().isSpriteFramesWithFileLoaded("sheet2.plist"));
    // trimmed.png was still owned by sheet2.plist and goes with it, while the replaced plain.png
    // stays.
    EXPECT_EQ(cache().getSpriteFrameByName("trimmed.png"), nullptr);
    ASSERT_NE(cache().getSpriteFrameByName("plain.png"), nullptr);
    EXPECT_EQ(cache().getSpriteFrameByName("plain.png")->getRect(), Rect(0, 0, 4, 4));

    // Removing the last frame of a sheet lets it load again.
    cache().removeSpriteFrameByName("plain.png");
    // plain.png was the only frame of again.plist, so removing it by name also clears the sheet's
    // loaded mark.
    EXPECT_FALSE(cache().isSpriteFramesWithFileLoaded("again.plist"));
    EXPECT_TRUE(cache().addSpriteFramesWithFile("sheet2.plist"));
    EXPECT_NE(cache().getSpriteFrameByName("trimmed.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, LoadingTwiceReadsOnceAndPrivateCachesStayApart)
{
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet2.plist"));
    SpriteFrame* first = cache().getSpriteFrameByName("plain.png");
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet2.plist"));
    // The second load succeeds without replacing anything. Reading the sheet again would have
    // built new frame objects, and pointers handed out earlier would no longer match.
    EXPECT_EQ(cache().getSpriteFrameByName("plain.png"), first);

    // A cache made directly, beside the shared instance. Frames must not leak in either direction,
    // so each side is asked for a name that only the other has loaded.
    SpriteFrameCache own;
    ASSERT_TRUE(own.addSpriteFramesWithFile("sub/sheet3.plist"));
    EXPECT_NE(own.getSpriteFrameByName("hero_02.png"), nullptr);
    EXPECT_EQ(cache().getSpriteFrameByName("hero_02.png"), nullptr);
    EXPECT_EQ(own.getSpriteFrameByName("plain.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, UnusedFramesGoAliasesCounted)
{
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sub/sheet3.plist"));
    // This reference is what makes hero_02.png count as used; the frame has no other holder
    // outside the cache.
    engine::RefPtr<SpriteFrame> held = cache().getSpriteFrameByName("hero_02.png");
    // References still waiting in the autorelease pool would make every new frame look used, so
    // the pool is emptied before unused frames are removed.
    engine::AutoreleasePool::shared().clear();
    cache().removeUnusedSpriteFrames();
    // hero_01.png is held by the cache under two names. Unused therefore cannot mean a reference
    // count of one; the alias has to be counted as the cache's own hold, or this frame would never
    // go.
    EXPECT_EQ(cache().getSpriteFrameByName("hero_01.png"), nullptr);
    EXPECT_EQ(cache().getSpriteFrameByName("hero_first"), nullptr);
    EXPECT_EQ(cache().getSpriteFrameByName("hero_02.png"), held.get());
    // One surviving frame is enough for the sheet to stay marked as loaded.
    EXPECT_TRUE(cache().isSpriteFramesWithFileLoaded("sub/sheet3.plist"));
}

}  // namespace
}  // namespace td::test
