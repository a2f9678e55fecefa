// A description is read once and kept, yet each build makes what the description means at that moment:
// macros, language, search paths, files rewritten through FileUtils, random ranges, positions measured
// from the screen's edges, property names and types booked later, sheets loaded and unloaded.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/files/FileUtils.h"
#include "engine/sprite/Sprite.h"
#include "ml/ImageManager.h"
#include "ml/Language.h"
#include "ml/ObjectFactory.h"
#include "ml/Text.h"
#include "ml/loadxml/DescriptionCache.h"
#include "ml/loadxml/Macros.h"
#include "ml/loadxml/xmlLoader.h"
#include "ml/loadxml/xmlProperties.h"
#include "tests/ml_loadxml/LoaderTest.h"

namespace td::test
{
namespace
{

// Adds nothing to LoaderTest; it gives these tests a suite name of their own and serves as base
// for the rewrite tests.
class KeptDescription : public LoaderTest
{
};

// One build of root.xml: the first four fields are the macro values in force, the rest is what the
// built tree must show.
struct MacroBuild
{
    const char* kind;
    const char* who;
    const char* x;
    const char* part;
    // Expected:
    bool sprite;
    const char* childName;
    int childTag;
};

TEST_F(KeptDescription, EachBuildTakesTheMacrosOfItsTime)
{
    write("part1.xml", R"(<p type="node" tag="1"/>)");
    write("part2.xml", R"(<p type="node" tag="2"/>)");
    // The first build turns who "a" and x "1" into the name "a" and the position 1x2. The root's
    // own macro inner is made from who, so it becomes "a_in" and names the second child, whose
    // template part1.xml gives it tag 1. The second build must yield "b", 5x2, "b_in" and tag 2
    // from the same kept text.
    write("root.xml", R"(<root type="node" name="##who##" pos="##x##x2" macroses="inner:##who##_in">
        <children><node type="##kind##" name="kind"/><node name="##inner##" template="##part##"/></children>
    </root>)");
    const MacroBuild builds[] = {
        {"node", "a", "1", "part1.xml", false, "a_in", 1},
        {"sprite", "b", "5", "part2.xml", true, "b_in", 2},
    };
    for (const MacroBuild& build : builds)
    {
        SCOPED_TRACE(build.who);
        xmlLoader::macros::Temporal macros{
            {"kind", build.kind}, {"who", build.who}, {"x", build.x}, {"part", build.part}};
        auto root = xmlLoader::load_node("root.xml");
        ASSERT_TRUE(root);
        EXPECT_EQ(root->getName(), build.who);
        EXPECT_EQ(root->getPosition(), engine::Vec2(std::stof(build.x), 2));
        ASSERT_EQ(root->getChildrenCount(), 2u);
        // The type is a macro too: a type settled by the first build would make the second child a
        // plain node again.
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(root->getChildByName("kind")) != nullptr, build.sprite);
        ASSERT_NE(root->getChildByName(build.childName), nullptr);
        EXPECT_EQ(root->getChildByName(build.childName)->getTag(), build.childTag);
    }
}

TEST_F(KeptDescription, CaptionsFollowTheLanguage)
{
    write("lang/lang.xml", R"(<lang><languages default="en" forced="">
        <language en="lang/en.plist"/><language de="lang/de.plist"/></languages></lang>)");
    write("lang/en.plist",
          R"(<plist version="1.0"><dict><key>greeting</key><string>Hello!</string></dict></plist>)");
    write("lang/de.plist",
          R"(<plist version="1.0"><dict><key>greeting</key><string>Hallo!</string></dict></plist>)");
    Language::setDeviceLanguageSource([] { return DeviceLanguage::English; });
    // The text is an id, not a caption. It has to be looked up in the language pack at each build,
    // or the second label would still say "Hello!".
    write("caption.xml", R"(<caption type="label" text="greeting"/>)");
    EXPECT_EQ(xmlLoader::load_node<Text>("caption.xml")->getString(), "Hello!");
    Language::shared().set("de");
    EXPECT_EQ(xmlLoader::load_node<Text>("caption.xml")->getString(), "Hallo!");
}

TEST_F(KeptDescription, TemplatesAreFoundAlongTheSearchPathsOfTheBuild)
{
    write("en/part.xml", R"(<p type="node" tag="1"/>)");
    write("de/part.xml", R"(<p type="node" tag="2"/>)");
    write("root.xml",
          R"(<root type="node"><children><node name="part" template="part.xml"/></children></root>)");
    auto* files = engine::FileUtils::getInstance();
    // The empty path keeps root.xml within reach, while part.xml exists only in the language
    // folders, so the second path decides which template is used.
    files->setSearchPaths({"", "en"});
    EXPECT_EQ(xmlLoader::load_node("root.xml")->getChildByName("part")->getTag(), 1);
    files->setSearchPaths({"", "de"});
    EXPECT_EQ(xmlLoader::load_node("root.xml")->getChildByName("part")->getTag(), 2);
}

struct Rewrite
{
    // Becomes part of the test's name, so it may hold only letters and digits.
    const char* how;
    // Puts the text at the full path through FileUtils.
    void (*put)(const std::string& text, const std::string& fullPath);
    // Files read again: a rename forgets every lookup, and every kept file with them.
    size_t parses;
};

void writeThrough(const std::string& text, const std::string& fullPath)
{
    engine::FileUtils::getInstance()->writeStringToFile(text, fullPath);
}

// The new text first goes to a neighbouring name that no description refers to, so it is the
// rename that must make the loader drop the old content.
void renameOver(const std::string& text, const std::string& fullPath)
{
    auto* files = engine::FileUtils::getInstance();
    files->writeStringToFile(text, fullPath + ".new");
    files->renameFile(fullPath + ".new", fullPath);
}

// Writing costs one parse, for part.xml alone. Renaming costs two, since root.xml has to be read
// again as well.
const Rewrite kRewrites[] = {{"Written", writeThrough, 1}, {"RenamedOver", renameOver, 2}};

class KeptDescriptionRewritten : public KeptDescription, public ::testing::WithParamInterface<Rewrite>
{
};

TEST_P(KeptDescriptionRewritten, IsReadAgainOnItsNextBuild)
{
    write("part.xml", R"(<p type="node" tag="1"/>)");
    write(
        "root.xml",
        R"(<root type="node" name="root"><children><node name="part" template="part.xml"/></children></root>)");
    EXPECT_EQ(xmlLoader::load_node("root.xml")->getChildByName("part")->getTag(), 1);
    // Taken after the first build, so its own parses do not count.
    const size_t parses = xmlLoader::documentCacheParses();

    GetParam().put(R"(<p type="node" tag="2"/>)", fullPath("part.xml"));
    auto root = xmlLoader::load_node("root.xml");
    EXPECT_EQ(root->getChildByName("part")->getTag(), 2);
    EXPECT_EQ(xmlLoader::documentCacheParses() - parses, GetParam().parses);

    // Kept again from now on.
    xmlLoader::load_node("root.xml");
    EXPECT_EQ(xmlLoader::documentCacheParses() - parses, GetParam().parses);
}

// Names the tests after the way of rewriting instead of numbering them.
INSTANTIATE_TEST_SUITE_P(ThroughFileUtils, KeptDescriptionRewritten, ::testing::ValuesIn(kRewrites),
                         [](const auto& info) { return std::string(info.param.how); });

TEST_F(KeptDescription, RandomRangesDrawAtEachBuild)
{
    write("random.xml", R"(<r type="node" pos="0..1000x0" rotation="0..360"/>)");
    auto first = xmlLoader::load_node("random.xml");
    // If the range were drawn once and kept with the description, both nodes would share one
    // position and one rotation.
    auto second = xmlLoader::load_node("random.xml");
    EXPECT_NE(first->getPositionX(), second->getPositionX());
    EXPECT_NE(first->getRotation(), second->getRotation());
}

TEST_F(KeptDescription, PositionsFromTheScreenEdgesFollowTheDesignSize)
{
    write("edge.xml", R"(<e type="node" pos="right:-10x0" size="frame:0.5x0.5"/>)");
    auto* view = engine::Director::getInstance()->getOpenGLView();
    // The design width is 1024 at first, and ten less is 1014. With a design size of 2000 by 1000
    // the same text gives 1990, and half the frame is 1000 by 500.
    EXPECT_EQ(xmlLoader::load_node("edge.xml")->getPositionX(), 1014.f);
    view->setDesignResolutionSize(2000, 1000, engine::ResolutionPolicy::SHOW_ALL);
    auto node = xmlLoader::load_node("edge.xml");
    EXPECT_EQ(node->getPositionX(), 1990.f);
    EXPECT_EQ(node->getContentSize(), engine::Size(1000, 500));
}

TEST_F(KeptDescription, APropertyNameBookedLaterIsTaken)
{
    write("named.xml", R"(<n type="node" kept_description_tag="5"/>)");
    {
        LogCapture log;
        // The name means nothing yet, so the tag stays unset. The attribute must still survive in
        // the kept description, because the next build finds the name booked and takes the 5 from
        // it.
        EXPECT_EQ(xmlLoader::load_node("named.xml")->getTag(), engine::Node::INVALID_TAG);
    }
    xmlLoader::bookProperty("kept_description_tag", xmlLoader::kTag);
    EXPECT_EQ(xmlLoader::load_node("named.xml")->getTag(), 5);
}

TEST_F(KeptDescription, TypesAreTheFactorysOfTheBuild)
{
    write("later.xml", R"(<l type="later"/>)");
    // Booked after the file is written but before its first build; the type name is resolved only
    // when a node is made.
    Factory::shared().book<engine::Sprite>("later");
    EXPECT_TRUE(xmlLoader::load_node<engine::Sprite>("later.xml"));
    // A new factory knows only what it books itself.
    Singlton<Factory>::reset();
    {
        LogCapture log;
        // The description is still valid, but the new factory has no such class, so the load
        // yields no node and logs the reason.
        EXPECT_FALSE(xmlLoader::load_node("later.xml"));
        EXPECT_TRUE(log.contains("Class with key [later] not registred"));
    }
    // The same key now stands for a plain node. The failed cast below shows that the class of the
    // first build was not kept.
    Factory::shared().book<engine::Node>("later");
    auto node = xmlLoader::load_node("later.xml");
    ASSERT_TRUE(node);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(node.ptr()), nullptr);
}

// A sheet of one frame "f.png" of the given size.
std::string sheetOf(int w, int h)
{
    // One text serves as both the frame's size and its source size, for example "{6,4}". The frame
    // is therefore untrimmed and a sprite showing it is exactly w by h.
    const std::string size = "{" + std::to_string(w) + "," + std::to_string(h) + "}";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
           "<key>f.png</key><dict><key>frame</key><string>{{0,0}," + size + "}</string><key>offset</key>"
           "<string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>" + size +
           "</string></dict></dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>";
}

TEST_F(KeptDescription, ImagesAreTheFramesOfTheBuild)
{
    // Both sheets name this texture, and at 16 by 8 it is large enough for either frame.
    writePng("sheet.png", 16, 8);
    write("wide.plist", sheetOf(6, 4));
    write("small.plist", sheetOf(2, 2));
    write("image.xml", R"(<s type="sprite" image="ui::f.png"/>)");
    // Builds a new sprite on every call, so the width comes from the frame registered at that
    // moment.
    auto widthNow = [] { return xmlLoader::load_node<engine::Sprite>("image.xml")->getContentSize().width; };
    ImageManager::shared().load_plist("wide.plist", "ui");
    EXPECT_EQ(widthNow(), 6);
    // Both sheets call their frame "f.png" under the same "ui" prefix, so the image name alone
    // cannot tell them apart. Width 2 proves that the frame is looked up anew.
    ImageManager::shared().unload_plist("ui");
    ImageManager::shared().load_plist("small.plist", "ui");
    EXPECT_EQ(widthNow(), 2);
    // A new manager knows no frame until it loads one.
    Singlton<ImageManager>::reset();
    {
        LogCapture log;
        // A missing frame must not fail the load: the sprite is still built, only without a size.
        EXPECT_EQ(widthNow(), 0);
    }
    ImageManager::shared().load_plist("wide.plist", "ui");
    EXPECT_EQ(widthNow(), 6);
}

}  // namespace
}  // namespace td::test
