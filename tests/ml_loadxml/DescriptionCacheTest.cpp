// Descriptions are read and parsed once per file, never changed by a load, and read again once the
// search paths change; the children of a "children" element are found by name as getChildByName would.
#include <cstdio>

#include <gtest/gtest.h>

#include "engine/files/FileUtils.h"
#include "engine/node/Node.h"
#include "engine/sprite/Sprite.h"
#include "ml/loadxml/DescriptionCache.h"
#include "ml/loadxml/xmlLoader.h"
#include "tests/ml_loadxml/LoaderTest.h"

namespace td::test
{
namespace
{

class DescriptionCache : public LoaderTest
{
};

TEST_F(DescriptionCache, AUnitFileIsReadOnceHoweverManyUnitsAreBuilt)
{
    write("base.xml", R"(<base type="sprite" tag="7"><children><node type="node" name="bar"/></children></base>)");
    write("creep.xml", R"(<creep template="base.xml" name="creep" macroses="hp:12" scale="##hp##x1"/>)");
    const size_t before = xmlLoader::documentCacheParses();
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        auto unit = xmlLoader::load_node("creep.xml");
        ASSERT_TRUE(unit);
        EXPECT_NE(dynamic_cast<engine::Sprite*>(unit.ptr()), nullptr);
        // Every load applies the whole description: none of it was used up by the one before.
        EXPECT_EQ(unit->getName(), "creep");
        EXPECT_EQ(unit->getTag(), 7);
        EXPECT_FLOAT_EQ(unit->getScaleX(), 12.f);
        EXPECT_EQ(unit->getChildrenCount(), 1u);
        if (i == 0)
        {
            // From now on the files are not even there: nothing is read at spawn time.
            std::remove(fullPath("creep.xml").c_str());
            std::remove(fullPath("base.xml").c_str());
        }
    }
    EXPECT_EQ(xmlLoader::documentCacheParses() - before, 2u);
}

TEST_F(DescriptionCache, NewSearchPathsReadTheFilesAgain)
{
    write("en/label.xml", R"(<label type="node" name="english"/>)");
    write("de/label.xml", R"(<label type="node" name="german"/>)");
    engine::FileUtils::getInstance()->setSearchPaths({"en"});
    EXPECT_EQ(xmlLoader::load_node("label.xml")->getName(), "english");
    engine::FileUtils::getInstance()->setSearchPaths({"de", "en"});
    EXPECT_EQ(xmlLoader::load_node("label.xml")->getName(), "german");
}

TEST_F(DescriptionCache, AMalformedFileIsReportedAtEveryAttempt)
{
    LogCapture log;
    write("broken.xml", R"(<root type="node">)");
    EXPECT_FALSE(xmlLoader::load_node("broken.xml"));
    EXPECT_FALSE(xmlLoader::load_node("broken.xml"));
    EXPECT_EQ(log.count("is malformed"), 2u);
}

TEST_F(DescriptionCache, ApplyLeavesTheCallersElementAsItIs)
{
    pugi::xml_document doc;
    doc.load_string(R"(<root pos="4x4" macroses="n:once" name="##n##"/>)");
    auto node = engine::Node::create();
    xmlLoader::apply(node, doc.first_child());
    EXPECT_EQ(node->getName(), "once");
    node->setPosition(0, 0);
    xmlLoader::apply(node, doc.first_child());
    EXPECT_EQ(node->getPosition(), engine::Vec2(4, 4));
}

// Two children named "twin", the one added second drawn first; "old" renamed by a path description.
TEST_F(DescriptionCache, ChildrenAreFoundByNameAsGetChildByNameFindsThem)
{
    auto root = engine::Node::create();
    for (int z : {5, -1})
    {
        auto* twin = engine::Node::create();
        twin->setName("twin");
        root->addChild(twin, z);
    }
    auto* old = engine::Node::create();
    old->setName("old");
    root->addChild(old);
    write("change.xml", R"(<root><children>
        <node name="twin" tag="3"/>
        <node path="old" name="renamed"/>
        <node type="node" name="old" tag="4"/>
        <node name="renamed" tag="5"/>
        <node type="node" name="fresh" z="-9"/>
        <node name="fresh" tag="6"/>
    </children></root>)");
    xmlLoader::load(root, "change.xml");
    EXPECT_EQ(root->getChildrenCount(), 5u);
    EXPECT_EQ(root->getChildByName("twin")->getLocalZOrder(), -1);
    EXPECT_EQ(root->getChildByName("twin")->getTag(), 3);
    EXPECT_EQ(old->getName(), "renamed");
    EXPECT_EQ(old->getTag(), 5);
    ASSERT_NE(root->getChildByName("old"), nullptr);
    EXPECT_EQ(root->getChildByName("old")->getTag(), 4);
    EXPECT_EQ(root->getChildByName("fresh")->getTag(), 6);
}

}  // namespace
}  // namespace td::test
