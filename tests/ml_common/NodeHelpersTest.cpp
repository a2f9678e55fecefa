/*
 * Checks the lookup of nodes by name path and by tag path, the writing of a node's full path, and
 * the test whether a point lies in a visible node. The fixture gives each node both a name and a
 * tag, so one tree serves both kinds of lookup. It runs the scene and steps once before a test
 * starts, since absolute paths can depend on the running scene.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/node/Layer.h"
#include "engine/node/Node.h"
#include "engine/node/Scene.h"
#include "ml/NodeHelpers.h"
#include "tests/support/TestSupport.h"

using engine::Node;
using engine::Point;

namespace
{

// An unnamed running scene with a layer "menu" holding "play" and "options"; "play" holds a node "icon".
class NodeHelpersTest : public td::test::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = engine::Scene::create();
        menu = add(scene, engine::Layer::create(), "menu", 1);
        play = add(menu, Node::create(), "play", 2);
        options = add(menu, Node::create(), "options", 3);
        icon = add(play, Node::create(), "icon", 4);
        engine::Director::getInstance()->runWithScene(scene);
        step();
    }
    // The child is returned in its own type, so menu stays a Layer without a cast.
    template <class T>
    static T* add(Node* parent, T* child, const char* name, int tag)
    {
        child->setName(name);
        child->setTag(tag);
        parent->addChild(child);
        return child;
    }

    engine::Scene* scene = nullptr;
    engine::Layer* menu = nullptr;
    Node* play = nullptr;
    Node* options = nullptr;
    Node* icon = nullptr;
};

TEST_F(NodeHelpersTest, PathsResolveRelativeAndAbsolute)
{
    struct Case
    {
        Node* from;
        const char* path;
        Node* expected;
    };
    // From icon, "../../options" climbs to play, then menu, then goes down to options. An empty
    // path is the starting node and a slash at the end is ignored, but an empty name in the
    // middle, as in "menu//play", matches nothing. Climbing above the scene or missing a name on
    // the way gives null.
    const Case cases[] = {
        {scene, "menu/play", play},
        {scene, "menu/play/icon", icon},
        {icon, "..", play},
        {icon, "../../options", options},
        {play, "./icon", icon},
        {play, "", play},
        {icon, "/menu/options", options},
        {icon, "/menu/play/", play},
        {icon, "/", scene},
        {scene, "..", nullptr},
        {scene, "menu/missing/icon", nullptr},
        {scene, "menu//play", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getNodeByPath(c.from, c.path), c.expected) << c.path;
}

TEST_F(NodeHelpersTest, TypedPathChecksTheClass)
{
    EXPECT_EQ(getNodeByPath<engine::Layer>(play, "/menu"), menu);
    // The path does lead to play, but play is a plain Node, so the typed lookup returns null.
    EXPECT_EQ(getNodeByPath<engine::Layer>(scene, "menu/play"), nullptr);
}

TEST_F(NodeHelpersTest, AbsolutePathFromADetachedNodeUsesTheRunningScene)
{
    // This node has no parent, so climbing from it could never reach the menu.
    Node* loose = Node::create();
    EXPECT_EQ(getNodeByPath(loose, "/menu/play"), play);
}

TEST_F(NodeHelpersTest, FullPathRoundTrips)
{
    // Each node adds its name and a slash. The unnamed scene adds just "/", which makes the result
    // an absolute path that can be resolved from any node of the tree.
    EXPECT_EQ(getNodeFullPath(play), "/menu/play/");
    EXPECT_EQ(getNodeFullPath(icon), "/menu/play/icon/");
    for (Node* node : {play, icon, static_cast<Node*>(options)})
        EXPECT_EQ(getNodeByPath(options, getNodeFullPath(node)), node);

    // A named root leaves no slash in front, so "x/" would be read back as a relative path.
    Node* root = Node::create();
    root->setName("x");
    EXPECT_EQ(getNodeFullPath(root), "x/");
    EXPECT_EQ(getNodeFullPath(nullptr), "");
}

TEST_F(NodeHelpersTest, TagsPath)
{
    // Each tag selects a child of the node found so far: 1 is menu, 2 play, 4 icon. An empty list
    // returns the start, and an unknown tag or a null start gives null.
    EXPECT_EQ(getNodeByTagsPath(scene, {1, 2, 4}), icon);
    EXPECT_EQ(getNodeByTagsPath(scene, {}), scene);
    EXPECT_EQ(getNodeByTagsPath(scene, {1, 9, 4}), nullptr);
    EXPECT_EQ(getNodeByTagsPath(nullptr, {1}), nullptr);
}

TEST_F(NodeHelpersTest, PointInNodeExcludesTheBorder)
{
    // Box (10, 20) .. (110, 70) in the parent's coordinates.
    play->setAnchorPoint(Point(0, 0));
    play->setPosition(10, 20);
    play->setContentSize(engine::Size(100, 50));
    const std::pair<Point, bool> cases[] = {
        {{50, 40}, true},  {{10.5f, 20.5f}, true}, {{10, 40}, false}, {{110, 40}, false},
        {{50, 70}, false}, {{50, 20}, false},      {{0, 0}, false},   {{200, 40}, false},
    };
    for (const auto& [point, inside] : cases)
        EXPECT_EQ(checkPointInNode(play, point), inside) << point.x << "," << point.y;
    EXPECT_FALSE(checkPointInNode(nullptr, Point(50, 40)));
}

TEST_F(NodeHelpersTest, PointInNodeNeedsEveryAncestorVisible)
{
    play->setAnchorPoint(Point(0, 0));
    play->setContentSize(engine::Size(100, 50));
    EXPECT_TRUE(checkPointInNode(play, Point(5, 5)));
    // Hiding the parent is enough, although the visible flag of play itself stays true.
    menu->setVisible(false);
    EXPECT_FALSE(checkPointInNode(play, Point(5, 5)));
    // The menu is shown again so that the last check depends on play's own flag alone.
    menu->setVisible(true);
    play->setVisible(false);
    EXPECT_FALSE(checkPointInNode(play, Point(5, 5)));
}

}  // namespace
