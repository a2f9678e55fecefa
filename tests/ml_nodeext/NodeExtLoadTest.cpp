/*
 * Checks what loading a description does to a node extension: how paths are joined, when onLoaded
 * is called, and how events, parameters, actions and children are stored and found again. Most
 * tests build a node from inline XML through the factory, cast it to NodeExt, run a named event
 * list or look something up, and then compare counts, properties or log lines. Macros have to be
 * set before the build, because names and values are expanded while the description is read.
 */
#include <gtest/gtest.h>

#include "engine/action/Action.h"
#include "engine/action/MoveBy.h"
#include "engine/node/Scene.h"
#include "ml/Events.h"
#include "ml/loadxml/DirectoryStack.h"
#include "ml/loadxml/Macros.h"
#include "tests/ml_nodeext/NodeExtTest.h"

namespace
{

using td::test::CountEvent;
using td::test::ScriptNode;

class NodeExtLoadTest : public td::test::NodeExtTest
{
};

TEST_F(NodeExtLoadTest, DirectoryAndFileAreJoinedWithOneSlash)
{
    struct Case
    {
        const char* directory;
        const char* file;
        const char* path;
    };
    // None of these files exists, so every load fails and the logged path shows how the two parts
    // were joined. A trailing slash is not doubled, and an empty directory adds no leading slash.
    const Case cases[] = {
        {"ini", "a.xml", "ini/a.xml"}, {"ini/", "a.xml", "ini/a.xml"}, {"", "a.xml", "a.xml"}};
    IntrusivePtr<ScriptNode> node = ScriptNode::create();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        td::test::LogCapture log;
        node->load(c.directory, c.file);
        EXPECT_TRUE(log.contains(std::string("cannot load xmlfile by path [") + c.path + "]"));
    }
}

TEST_F(NodeExtLoadTest, AFileIsAppliedToTheNodeWhichIsThenLoaded)
{
    // The attributes of the root element apply to the node that loads the file, while the elements
    // under children become new nodes.
    write("ini/panel.xml",
          R"(<panel name="panel" x="12"><children><node type="scriptnode" name="kid"/></children></panel>)");
    IntrusivePtr<ScriptNode> node = ScriptNode::create();
    td::test::LogCapture log;

    // The capture is already active, so this also shows that an empty path is not reported as a
    // failed load.
    node->load("");
    EXPECT_TRUE(log.lines().empty()) << "an empty path does nothing";
    node->load("ini", "panel.xml");

    EXPECT_EQ(node->getName(), "panel");
    EXPECT_FLOAT_EQ(node->getPositionX(), 12.f);
    EXPECT_EQ(node->loadedCalls, 1);
    // The directory entered for the file must be left again by the end of the load, so the stack
    // is back at depth 0.
    EXPECT_EQ(xmlLoader::directoryDepth(), 0u);
    auto* kid = dynamic_cast<ScriptNode*>(node->getChildByPath("kid"));
    ASSERT_NE(kid, nullptr);
    EXPECT_EQ(kid->loadedCalls, 1);
}

TEST_F(NodeExtLoadTest, OnLoadedReachesEveryExtensionOfTheTreeOnce)
{
    IntrusivePtr<ScriptNode> root = ScriptNode::create();
    // The tree mixes extensions with one plain node. The call goes from root to a and on to b, but
    // stops at plain, so deep is created and can be found by path, yet its count stays 0.
    root->load(xml(R"(<root><children>
        <node type="scriptnode" name="a"><children>
          <node type="node" name="plain"><children><node type="scriptnode" name="deep"/></children></node>
          <node type="scriptnode" name="b"/>
        </children></node>
      </children></root>)"));

    EXPECT_EQ(root->loadedCalls, 1);
    EXPECT_EQ(dynamic_cast<ScriptNode*>(root->getChildByPath("a"))->loadedCalls, 1);
    EXPECT_EQ(dynamic_cast<ScriptNode*>(root->getChildByPath("a/b"))->loadedCalls, 1);
    EXPECT_EQ(dynamic_cast<ScriptNode*>(root->getChildByPath("a/plain/deep"))->loadedCalls, 0)
        << "a plain node does not pass the call on";
}

TEST_F(NodeExtLoadTest, ListsOfOneNameAddUpAndTheirNamesAreMacroExpanded)
{
    // Expands the name of the first list to go, the same name the second list has. The element
    // names a and b play no part in the merging.
    xmlLoader::macros::set("which", "go");
    IntrusivePtr<engine::Node> node = build(R"(<n type="nodeext"><events>
        <a name="##which##"><testcount name="first"/></a>
        <b name="go"><testcount name="second"/><testcount name="first"/></b>
      </events></n>)");
    auto* extension = dynamic_cast<NodeExt*>(node.ptr());
    ASSERT_NE(extension, nullptr);

    // One run goes through both lists: first from the one, then second and first from the other,
    // which gives first 2 and second 1. The unexpanded name is no key, and running an unknown name
    // returns false.
    EXPECT_TRUE(extension->runEvent("go"));
    EXPECT_FALSE(extension->runEvent("##which##"));
    EXPECT_FALSE(extension->runEvent("missing"));

    EXPECT_EQ(CountEvent::counts(), (std::map<std::string, int>{{"first", 2}, {"second", 1}}));
}

TEST_F(NodeExtLoadTest, AnElementThatIsNoEventKindIsLoggedAndSkipped)
{
    td::test::LogCapture log;
    // An element called node names a kind of node, not of event, so it is skipped just like the
    // unknown bogus. The rest of the list is kept, and the event after them still runs.
    IntrusivePtr<engine::Node> node = build(R"(<n type="nodeext" name="ctx"><events>
        <go name="go"><bogus/><node/><testcount name="kept"/></go>
      </events></n>)");

    EXPECT_TRUE(log.contains("NodeExt: event [bogus] in list [go] of node [ctx] is no event kind; skipped"));
    EXPECT_TRUE(log.contains("NodeExt: event [node] in list [go] of node [ctx] is no event kind; skipped"));
    dynamic_cast<NodeExt*>(node.ptr())->runEvent("go");
    EXPECT_EQ(CountEvent::counts()["kept"], 1);
}

TEST_F(NodeExtLoadTest, EventAttributesAreItsParameters)
{
    // Expansion covers attribute values too: the target becomes kid, and the event then finds the
    // child of that name and hides it.
    xmlLoader::macros::set("who", "kid");
    IntrusivePtr<engine::Node> node =
        build(R"(<n type="nodeext"><children><node type="node" name="kid"/></children>
      <events><hide name="hide"><setproperty target="##who##" property="visible" value="no"/></hide></events></n>)");

    dynamic_cast<NodeExt*>(node.ptr())->runEvent("hide");

    EXPECT_FALSE(node->getChildByName("kid")->isVisible());
}

TEST_F(NodeExtLoadTest, AParamCollectionElementFillsTheParameters)
{
    // An entry can be written in two ways: the element name as the key with a value attribute, or
    // a param element with its key in name and its value as text.
    IntrusivePtr<engine::Node> node = build(R"(<n type="nodeext"><paramcollection>
        <speed value="3"/><param name="title">Hello</param>
      </paramcollection></n>)");
    ParamCollection& params = dynamic_cast<NodeExt*>(node.ptr())->getParamCollection();

    EXPECT_EQ(params.get("speed"), "3");
    EXPECT_EQ(params.get("title"), "Hello");
}

TEST_F(NodeExtLoadTest, ActionsAreStoredByNameTheLaterReplacingTheEarlier)
{
    td::test::LogCapture log;
    // The second pulse replaces the first, so the name stands for the rotation alone. A value that
    // builds no action is logged with its text and leaves no entry under its name.
    IntrusivePtr<engine::Node> node = build(R"(<n type="nodeext" name="ctx"><actions>
        <a name="pulse" value="ScaleTo[1,2,2]"/>
        <b name="pulse" value="RotateBy[1,90]"/>
        <c name="broken" value="NoSuchAction[1]"/>
      </actions></n>)");
    auto* extension = dynamic_cast<NodeExt*>(node.ptr());

    engine::Action* pulse = extension->getAction("pulse");
    ASSERT_NE(pulse, nullptr);
    EXPECT_EQ(extension->getAction("pulse"), pulse) << "the stored action, not a copy";
    EXPECT_EQ(extension->getAction("broken"), nullptr);
    EXPECT_TRUE(log.contains("NodeExt: action [broken] of node [ctx] builds nothing from [NoSuchAction[1]]"));

    scene()->addChild(node);
    // Runs a clone, so that the stored action stays untouched as the pattern for later runs. After
    // one second the rotation is 90 and the scale still 1, which proves that the replaced scaling
    // did not run.
    node->runAction(pulse->clone());
    step(1, 1.f);
    EXPECT_FLOAT_EQ(node->getRotation(), 90.f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.f);
}

TEST_F(NodeExtLoadTest, ADescribedRunAndStopOfOneNameLeaveOtherActionsRunning)
{
    IntrusivePtr<engine::Node> node = build(R"(<n type="nodeext">
      <children><node type="node" name="t"/></children>
      <actions><a name="spin" value="RotateBy[10,360]"/></actions>
      <events><go name="go">
        <runaction action="spin" target="t"/><runaction action="spin" target="t"/><stopaction action="spin" target="t"/>
      </go></events></n>)");
    scene()->addChild(node);
    engine::Node* target = node->getChildByName("t");
    // An action the description knows nothing about; the stop must leave it alone.
    target->runAction(engine::MoveBy::create(10.f, engine::Vec2(1.f, 0.f)));

    // The target starts with the move, two runs of spin bring it to 3 actions, and the stop takes
    // one away. A second run therefore adds a copy, and a stop ends one copy, not all of them.
    dynamic_cast<NodeExt*>(node.ptr())->runEvent("go");

    EXPECT_EQ(target->getNumberOfRunningActions(), 2u) << "one copy of spin and the move";
}

TEST_F(NodeExtLoadTest, ChildrenAreFoundByNamePathOrTagPath)
{
    IntrusivePtr<engine::Node> node = build(R"(<n type="nodeext"><children>
        <node type="node" name="a" tag="1"><children><node type="node" name="b" tag="2"/></children></node>
      </children></n>)");
    auto* extension = dynamic_cast<NodeExt*>(node.ptr());
    engine::Node* b = node->getChildByName("a")->getChildByName("b");

    EXPECT_EQ(extension->getChildByPath("a/b"), b);
    // The path holds one tag per level: 1 finds a, then 2 finds b below it. A path with a missing
    // step gives null.
    EXPECT_EQ(extension->getChildByPath(std::vector<int>{1, 2}), b);
    EXPECT_EQ(extension->getChildByPath("a/c"), nullptr);
}

}  // namespace
