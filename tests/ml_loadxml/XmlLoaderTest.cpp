/*
 * Checks how whole descriptions become node trees: types, children, macros, templates, node
 * extensions, scroll menus, animations and events. The tests either build a new tree, with
 * loadText or xmlLoader::load_node, or apply a description to an existing node with
 * xmlLoader::load, and then look at the nodes and at the captured log. ProbeExt stands in for a
 * screen class and records what the loader tells it. Macros outlive the description that defines
 * them, and several reports are made once per path or node name, so the names used in a test
 * matter.
 */
#include <gtest/gtest.h>

#include "engine/menu/MenuItem.h"
#include "engine/node/Node.h"
#include "engine/sprite/Sprite.h"
#include "ml/MenuItem.h"
#include "ml/ScrollMenu.h"
#include "ml/events/EventBase.h"
#include "ml/loadxml/Macros.h"
#include "ml/loadxml/xmlLoader.h"
#include "tests/ml_loadxml/LoaderTest.h"
#include "tests/ml_loadxml/ProbeExt.h"

namespace td::test
{
namespace
{

// Adds nothing to LoaderTest; it gives these tests a suite name of their own.
class XmlLoader : public LoaderTest
{
};

TEST_F(XmlLoader, BuildsTheTypedTreeOfADescription)
{
    auto root = loadText(R"(<root type="node" name="root">
        <children>
            <node type="sprite" name="a" z="2"/>
            <node type="node" name="b" z="1"><children><node type="node" name="c"/></children></node>
        </children>
    </root>)");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), "root");
    ASSERT_EQ(root->getChildrenCount(), 2u);
    EXPECT_NE(dynamic_cast<engine::Sprite*>(root->getChildByName("a")), nullptr);
    EXPECT_EQ(root->getChildByName("a")->getLocalZOrder(), 2);
    // Children are drawn by their z order.
    EXPECT_EQ(root->getChildren().front()->getName(), "b");
    ASSERT_NE(root->getChildByName("b")->getChildByName("c"), nullptr);
}

// The template argument is a filter on the result: a node of another class is dropped and the
// caller gets an empty pointer.
TEST_F(XmlLoader, TypedLoadYieldsOnlyThatClass)
{
    write("sprite.xml", R"(<root type="sprite"/>)");
    EXPECT_TRUE(xmlLoader::load_node<engine::Sprite>("sprite.xml"));
    EXPECT_FALSE(xmlLoader::load_node<engine::MenuItem>("sprite.xml"));
    // The given type wins over the element's.
    EXPECT_FALSE(xmlLoader::load_node<engine::Sprite>("sprite.xml", "node"));
}

// Building gives an empty pointer, while loading into an existing node leaves that node without
// children.
TEST_F(XmlLoader, MissingFileYieldsNothing)
{
    LogCapture log;
    EXPECT_FALSE(xmlLoader::load_node("missing.xml"));
    EXPECT_TRUE(log.contains("cannot load xmlfile by path [missing.xml]"));
    auto node = engine::Node::create();
    xmlLoader::load(node, "missing.xml");
    EXPECT_EQ(node->getChildrenCount(), 0u);
}

TEST_F(XmlLoader, ExpandsMacrosInAttributes)
{
    // Expansion is repeated inside the result: "##x##x##y##" reads as macro x, a plain letter x
    // and macro y, which gives "10x20". The value of y comes from the description's own macroses
    // attribute, so that must be read before pos.
    xmlLoader::macros::set("where", "##x##x##y##");
    xmlLoader::macros::set("x", "10");
    auto root =
        loadText(R"(<root type="node" macroses="y:20,label:from_attribute" pos="##where##" name="##label##">
        <macroses><macro name="child" value="from_element"/></macroses>
        <children><node type="node" name="##child##" tag="##missing##"/></children>
    </root>)");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getPosition(), engine::Vec2(10, 20));
    EXPECT_EQ(root->getName(), "from_attribute");
    // Macros from the macroses element are known by the time the children are built.
    ASSERT_NE(root->getChildByName("from_element"), nullptr);
    // An unknown macro expands to its bare name.
    EXPECT_EQ(root->getChildByName("from_element")->getTag(), 0);
    // Macros defined by a description stay defined.
    EXPECT_EQ(xmlLoader::macros::get("label"), "from_attribute");
}

// Macros are shared by all loads. The file user.xml defines none and still gets "second", the
// value left by the load before it, so the order of loads decides the result.
TEST_F(XmlLoader, LaterMacroDefinitionWins)
{
    write("first.xml", R"(<root type="node" macroses="n:first" name="##n##"/>)");
    write("second.xml", R"(<root type="node" macroses="n:second" name="##n##"/>)");
    write("user.xml", R"(<root type="node" name="##n##"/>)");
    EXPECT_EQ(xmlLoader::load_node("first.xml")->getName(), "first");
    EXPECT_EQ(xmlLoader::load_node("second.xml")->getName(), "second");
    EXPECT_EQ(xmlLoader::load_node("user.xml")->getName(), "second");
}

// Three levels, each overriding the one below: base gives name, tag, rotation 30 and position (1,
// 1); middle changes rotation to 45 and position to (2, 2); the top changes the position to (3,
// 3). What a level does not mention survives from below.
TEST_F(XmlLoader, TemplatesOverTemplatesApplyInnermostFirst)
{
    write("base.xml", R"(<base type="sprite" name="base" pos="1x1" rotation="30" tag="7"/>)");
    write("middle.xml", R"(<middle template="base.xml" pos="2x2" rotation="45"/>)");
    xmlLoader::macros::set("dir", "");
    // The template attribute goes through macro expansion before it is used as a path.
    auto node = loadText(R"(<top template="##dir##middle.xml" pos="3x3"/>)");
    ASSERT_TRUE(node);
    // The type is stated in base.xml alone, two templates down, and still decides the class.
    EXPECT_NE(dynamic_cast<engine::Sprite*>(node.ptr()), nullptr);
    EXPECT_EQ(node->getName(), "base");
    EXPECT_EQ(node->getTag(), 7);
    EXPECT_FLOAT_EQ(node->getRotation(), 45);
    EXPECT_EQ(node->getPosition(), engine::Vec2(3, 3));
}

// The same order holds when no node is built: the opacity of the template stays, and its position
// is overridden by the element that uses it.
TEST_F(XmlLoader, TemplateOfAnExistingNodeIsAppliedBeforeItsAttributes)
{
    write("look.xml", R"(<look opacity="100" pos="5x5"/>)");
    write("apply.xml", R"(<apply template="look.xml" pos="6x6"/>)");
    auto node = engine::Node::create();
    xmlLoader::load(node, "apply.xml");
    EXPECT_EQ(node->getOpacity(), 100);
    EXPECT_EQ(node->getPosition(), engine::Vec2(6, 6));
}

// The attributes beside the template are not enough to make a node. Two things are logged: the
// file that could not be read and the template that asked for it.
TEST_F(XmlLoader, MissingTemplateYieldsNothing)
{
    LogCapture log;
    EXPECT_FALSE(loadText(R"(<root template="nowhere.xml" pos="1x1"/>)"));
    EXPECT_TRUE(log.contains("cannot load xmlfile by path [nowhere.xml]"));
    EXPECT_TRUE(log.contains("template [nowhere.xml]"));
}

// Covers a loop through a second file and a file that names itself in a child.
TEST_F(XmlLoader, TemplateThatIncludesItselfIsReportedAndNotFollowed)
{
    write("a.xml", R"(<a template="b.xml" pos="1x1"/>)");
    write("b.xml", R"(<b template="a.xml"/>)");
    write("self.xml", R"(<n type="node"><children><node template="self.xml"/></children></n>)");
    LogCapture log;
    // Neither a.xml nor b.xml states a type, so when the loop is cut there is nothing left to
    // build.
    EXPECT_FALSE(xmlLoader::load_node("a.xml"));
    EXPECT_TRUE(log.contains("[a.xml] uses itself as a template (through [b.xml])"));
    auto node = xmlLoader::load_node("self.xml");
    ASSERT_TRUE(node);
    // Here the root has its own type and is built; only the child that would start the loop again
    // is left out.
    EXPECT_EQ(node->getChildrenCount(), 0u);
    EXPECT_TRUE(log.contains("[self.xml] uses itself as a template"));
}

TEST_F(XmlLoader, NestingBeyondTheLimitIsSkippedAndReported)
{
    // 10,000 levels: far beyond any screen, and deep enough to overflow the stack unchecked.
    std::string xml;
    // The opening parts come first and the closing ones after, so each node is the single child of
    // the one before.
    for (int i = 0; i < 10000; ++i)
        xml += R"(<node type="node"><children>)";
    for (int i = 0; i < 10000; ++i)
        xml += "</children></node>";
    LogCapture log;
    auto node = loadText(xml);
    ASSERT_TRUE(node);
    int depth = 0;
    // Counts the steps down from the root, following the first child at each level. A loop is
    // used, so the walk itself needs no deeper stack.
    for (engine::Node* n = node.ptr(); n->getChildrenCount() > 0; n = n->getChildren().front())
        ++depth;
    EXPECT_EQ(depth, 100) << "the node past the limit is built, but nothing of its description is applied";
    EXPECT_TRUE(log.contains("in [test.xml] nests deeper than 100 descriptions"));
}

// An element that finds an existing node changes it, and one that finds none adds a node. The tree
// starts as root, box and deep, one below the other.
TEST_F(XmlLoader, NamedAndPathChildrenAreReusedNotAdded)
{
    auto root = engine::Node::create();
    auto* box = engine::Node::create();
    box->setName("box");
    root->addChild(box);
    auto* deep = engine::Node::create();
    deep->setName("deep");
    box->addChild(deep);
    write("change.xml", R"(<root>
        <children>
            <node name="box" pos="1x2"/>
            <node path="box/deep" name="box" scale="2x2"/>
            <node type="node" name="fresh"/>
        </children>
    </root>)");
    xmlLoader::load(root, "change.xml");
    // The existing box and the new node "fresh". A third child would mean that one of the first
    // two elements had built a node instead of finding it.
    ASSERT_EQ(root->getChildrenCount(), 2u);
    EXPECT_EQ(root->getChildByName("box"), box);
    EXPECT_EQ(box->getPosition(), engine::Vec2(1, 2));
    EXPECT_EQ(box->getChildrenCount(), 1u);
    // "path" wins over "name".
    EXPECT_FLOAT_EQ(deep->getScaleX(), 2);
    EXPECT_FLOAT_EQ(box->getScaleX(), 1);
    EXPECT_NE(root->getChildByName("fresh"), nullptr);
}

// The template adds one child whenever it is applied, so the number of children counts the
// applications. This is the case of a child found by name.
TEST_F(XmlLoader, FoundChildWithTemplateGetsTheTemplateOnce)
{
    write("decor.xml", R"(<decor><children><node type="node"/></children></decor>)");
    auto root = engine::Node::create();
    auto* panel = engine::Node::create();
    panel->setName("panel");
    root->addChild(panel);
    write("screen.xml", R"(<root><children><node name="panel" template="decor.xml"/></children></root>)");
    xmlLoader::load(root, "screen.xml");
    EXPECT_EQ(panel->getChildrenCount(), 1u);
}

// The same count for a child that does not exist yet. Building it from the template already
// applies the template, so applying the element afterwards must not do it again.
TEST_F(XmlLoader, BuiltChildFromTemplateGetsTheTemplateOnce)
{
    write("decor.xml", R"(<decor type="node"><children><node type="node"/></children></decor>)");
    auto root = loadText(
        R"(<root type="node"><children><node name="panel" template="decor.xml"/></children></root>)");
    ASSERT_TRUE(root);
    ASSERT_NE(root->getChildByName("panel"), nullptr);
    EXPECT_EQ(root->getChildByName("panel")->getChildrenCount(), 1u);
}

// A child with an unknown type is left out and its siblings are still built. The report repeats
// name, type, path and template, so that the element can be found in its file.
TEST_F(XmlLoader, ChildThatBuildsNothingIsSkippedAndReported)
{
    LogCapture log;
    auto root = loadText(R"(<root type="node"><children>
        <node type="nosuchtype" name="ghost" path="x/y" template=""/>
        <node type="node" name="real"/>
        <other type="node"/>
    </children></root>)");
    ASSERT_TRUE(root);
    // Only "real" is there: "ghost" could not be built, and the last element is not called "node",
    // so it makes no child.
    EXPECT_EQ(root->getChildrenCount(), 1u);
    EXPECT_TRUE(log.contains("Class with key [nosuchtype] not registred"));
    EXPECT_TRUE(log.contains("xmlLoader: getorbuild_node"));
    EXPECT_TRUE(log.contains("name: [ghost]"));
    EXPECT_TRUE(log.contains("type: [nosuchtype]"));
    EXPECT_TRUE(log.contains("path: [x/y]"));
    EXPECT_TRUE(log.contains("template: []"));
}

// Applying an element takes its attributes away, and the caller's document sees this because
// xml_node is merely a handle into it. An element that is to be applied twice must be copied or
// parsed again.
TEST_F(XmlLoader, AppliedElementLosesItsAttributes)
{
    pugi::xml_document doc;
    doc.load_string(R"(<root pos="4x4" name="once"/>)");
    auto node = engine::Node::create();
    xmlLoader::load(node, doc.first_child());
    // Moves the node away from (4, 4), so a second application of the position would show.
    node->setPosition(0, 0);
    xmlLoader::load(node, doc.first_child());
    EXPECT_EQ(node->getPosition(), engine::Vec2(0, 0));
    EXPECT_FALSE(doc.first_child().first_attribute());
}

// Two equal elements in a file that is loaded twice make four encounters and one report: the path
// of the element is what counts.
TEST_F(XmlLoader, UnknownElementsAreReportedOncePerPath)
{
    LogCapture log;
    write("odd.xml", R"(<root type="node"><strange/><strange/><paramcollection/></root>)");
    xmlLoader::load_node("odd.xml");
    xmlLoader::load_node("odd.xml");
    EXPECT_EQ(log.count("xml node will not reading. path=[/root/strange]"), 1u);
    // Only a node extension reads parameters.
    EXPECT_EQ(log.count("xml node will not reading. path=[/root/paramcollection]"), 1u);
}

// Both elements are known to the loader but need a NodeExt to receive them. The node itself is
// built all the same.
TEST_F(XmlLoader, ExtensionElementsUnderAPlainNodeAreReported)
{
    LogCapture log;
    auto root = loadText(R"(<root type="node" name="plainholder"><actions/><events/></root>)");
    ASSERT_TRUE(root);
    EXPECT_TRUE(log.contains("element [/root/actions] needs a node extension; node [plainholder]"));
    EXPECT_TRUE(log.contains("element [/root/events] needs a node extension; node [plainholder]"));
}

// The element's name becomes the key and its value attribute the content, with macros expanded.
TEST_F(XmlLoader, ExtensionReadsItsParameters)
{
    xmlLoader::macros::set("fast", "9");
    write("p.xml", R"(<p type="probe"><paramcollection><speed value="##fast##"/></paramcollection></p>)");
    auto probe = xmlLoader::load_node<ProbeExt>("p.xml");
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->getParamCollection().get("speed"), "9");
}

// The loader calls onLoaded once for the outermost description. Loading base.xml as a template
// must not cause a call of its own, or derived.xml would count two.
TEST_F(XmlLoader, RootExtensionIsToldOnceAfterItsElementIsApplied)
{
    write("base.xml", R"(<base type="probe" pos="1x1"/>)");
    auto plain = xmlLoader::load_node<ProbeExt>("base.xml");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->loadedCalls, 1);
    write("derived.xml", R"(<derived template="base.xml" pos="2x2"/>)");
    auto templated = xmlLoader::load_node<ProbeExt>("derived.xml");
    ASSERT_TRUE(templated);
    EXPECT_EQ(templated->loadedCalls, 1);
    // Seeing (2, 2) and not (1, 1) shows that the call comes after the attributes of derived.xml,
    // not just after those of its template.
    EXPECT_EQ(templated->positionAtLoad, engine::Vec2(2, 2));
    EXPECT_EQ(templated->depthAtLoad, 0u);
}

// The third argument is the nesting depth; any load above 0 counts as part of an outer one, which
// is then responsible for onLoaded.
TEST_F(XmlLoader, NestedLoadsAreNotToldOnLoaded)
{
    // The file does not exist yet. The next load finds it, so a failed attempt is not remembered.
    auto probe = xmlLoader::load_node("x.xml", "", 1);
    EXPECT_FALSE(probe);
    write("x.xml", R"(<x type="probe"/>)");
    auto inner = xmlLoader::load_node<ProbeExt>("x.xml", "", 1);
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->loadedCalls, 0);
}

// The search starts at the extension closest to the item and moves outwards until one answers.
// Both probes know "shared", so the result tells which was asked first.
TEST_F(XmlLoader, CallbackIsResolvedFromTheInnermostExtensionOutwards)
{
    auto screen = ProbeExt::create();
    screen->setName("screen");
    screen->answers = {"shared", "outer_only"};
    auto dialog = ProbeExt::create();
    dialog->setName("dialog");
    dialog->answers = {"shared"};
    // The dialog is in place before the load, so the description finds it by name and hangs the
    // items below it.
    screen->addChild(dialog);
    write("screen.xml", R"(<screen><children>
        <node name="dialog"><children>
            <node type="testitem" name="a" callback="shared"/>
            <node type="testitem" name="b" callback="outer_only"/>
            <node type="testitem" name="c" callback="nobody"/>
        </children></node>
    </children></screen>)");
    screen->load("screen.xml");

    // The cast relies on the type "testitem" building a MenuItem.
    auto callbackOf = [&](const char* name)
    { return static_cast<engine::MenuItem*>(dialog->getChildByName(name))->getCallback(); };
    ASSERT_TRUE(callbackOf("a"));
    ASSERT_TRUE(callbackOf("b"));
    EXPECT_FALSE(callbackOf("c"));
    // Calling the callbacks proves who supplied them, as each probe writes its own name. The list
    // is shared by all probes, so the order of these calls is the order of the entries.
    callbackOf("a")(nullptr);
    callbackOf("b")(nullptr);
    EXPECT_EQ(ProbeExt::calls(), (std::vector<std::string>{"dialog:shared", "screen:outer_only"}));
}

// The key of a report is the property id together with the node's name. Unknown names all have id
// 0, so the second "twin" adds no line for bogus, while "taker" gets its own.
TEST_F(XmlLoader, UnknownAttributeIsReportedOncePerNodeName)
{
    LogCapture log;
    auto root = loadText(R"(<root type="node" name="holder"><children>
        <node type="node" name="twin" bogus="1"/>
        <node type="node" name="twin" path="nowhere" bogus="2"/>
        <node type="probe" name="taker" custom="kept" bogus="3"/>
    </children></root>)");
    ASSERT_TRUE(root);
    EXPECT_EQ(log.count("property with name[0] not dispathed node by name[twin]"), 1u);
    // "path" is for finding children only.
    EXPECT_EQ(log.count("property with name[61] not dispathed node by name[twin]"), 1u);
    EXPECT_EQ(log.count("property with name[0] not dispathed node by name[taker]"), 1u);
    auto* taker = static_cast<ProbeExt*>(root->getChildByName("taker"));
    // The probe accepts "custom", which is why no report is made for it, and declines "bogus".
    EXPECT_EQ(taker->custom, "kept");
}

// Properties in the loader's table get their macros expanded first; a name outside the table
// reaches the extension with the markup intact, and the extension has to expand it if it wants to.
TEST_F(XmlLoader, ExtensionTakesNamesOutsideTheTableWithTheValueAsWritten)
{
    LogCapture log;
    xmlLoader::macros::set("m", "expanded");
    write("p.xml", R"(<p type="probe" name="quiet" custom="##m##"/>)");
    auto probe = xmlLoader::load_node<ProbeExt>("p.xml");
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->custom, "##m##");
    EXPECT_FALSE(log.contains("not dispathed node by name[quiet]"));
}

// Items go by name if one is found and are otherwise appended, and the grid is laid out after
// either load.
TEST_F(XmlLoader, ScrollMenuItemsAreFoundByNameOrPushedAndAligned)
{
    writePng("img.png", 40, 20);
    auto node = loadText(R"(<menu type="scrollmenu" cols="2" gridsize="100x-100" alignstartpos="0x300">
        <items>
            <item name="first" imageN="img.png" text="one"/>
            <item imageN="img.png" text="two"/>
            <item imageN="img.png" text="three"/>
        </items>
    </menu>)");
    auto* menu = dynamic_cast<ScrollMenu*>(node.ptr());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getItemsCount(), 3u);
    // An item sits in the middle of its cell. Item 1 is in column 1, row 0: x = 0 + 100 + 50 = 150
    // and y = 300 - 50 = 250. Item 2 starts the next row: x = 50 and y = 300 - 100 - 50 = 150.
    EXPECT_EQ(menu->getItem(1)->getPosition(), engine::Vec2(150, 250));
    EXPECT_EQ(menu->getItem(2)->getPosition(), engine::Vec2(50, 150));

    // The second description repeats neither columns nor grid; the menu must still have them from
    // the first.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<menu><items>
        <item name="first" text="uno"/>
        <item imageN="img.png" text="four"/>
    </items></menu>)"));
    xmlLoader::load(menu, doc.first_child());
    ASSERT_EQ(menu->getItemsCount(), 4u);
    EXPECT_EQ(static_cast<mlMenuItem*>(menu->getItem(0))->getText(), "uno");
    EXPECT_EQ(static_cast<mlMenuItem*>(menu->getItem(3))->getText(), "four");
    // The new item fills column 1 of row 1, so its x is that of item 1 and its y that of item 2.
    EXPECT_EQ(menu->getItem(3)->getPosition(), engine::Vec2(150, 150));
}

// A scroll menu holds ordinary children in an inner node that is clipped, and the others directly.
// getChildByName finds both kinds, so callers need not know which is which.
TEST_F(XmlLoader, NonScissorChildrenStayOutsideTheClipping)
{
    auto node = loadText(R"(<menu type="scrollmenu">
        <children_nonscissor><node type="node" name="frame" z="3"/></children_nonscissor>
        <children><node type="node" name="inside"/></children>
    </menu>)");
    auto* menu = dynamic_cast<ScrollMenu*>(node.ptr());
    ASSERT_NE(menu, nullptr);
    engine::Node* frame = menu->getChildByName("frame");
    engine::Node* inside = menu->getChildByName("inside");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(frame->getParent(), menu);
    EXPECT_EQ(frame->getLocalZOrder(), 3);
    // The parent is a node inside the menu, not the menu.
    EXPECT_NE(inside->getParent(), menu);

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<menu><children><node name="inside" pos="5x5"/></children></menu>)"));
    xmlLoader::load(menu, doc.first_child());
    // Applying a second description must find the child inside the inner node; a search of direct
    // children alone would add a second "inside".
    EXPECT_EQ(menu->getChildByName("inside"), inside);
    EXPECT_EQ(inside->getPosition(), engine::Vec2(5, 5));
}

// The content of both elements is skipped, not added to the plain node as ordinary children.
TEST_F(XmlLoader, ScrollMenuElementsUnderAnotherNodeAreReported)
{
    LogCapture log;
    auto root = loadText(R"(<root type="node" name="notamenu"><items><item/></items>
        <children_nonscissor><node type="node"/></children_nonscissor></root>)");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    EXPECT_TRUE(log.contains("element [/root/items] needs a scroll menu; node [notamenu]"));
    EXPECT_TRUE(log.contains("element [/root/children_nonscissor] needs a scroll menu; node [notamenu]"));
}

// The value is turned into an action that starts on the node. One that cannot be built is reported
// with its text and the node's name, and the node stays in the tree without an action.
TEST_F(XmlLoader, AnimationRunsOnTheNode)
{
    LogCapture log;
    auto root = loadText(R"(<root type="node" name="mover" animation="MoveBy[1,100,0]">
        <children><node type="node" name="still" animation="Nonsense[1]"/></children>
    </root>)");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(root->getChildByName("still")->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(log.contains("animation [Nonsense[1]] of node [still] builds no action"));
}

// The element's name selects the event, its attributes become parameters and its child elements
// are kept for the event to use.
TEST_F(XmlLoader, EventGetsItsExpandedParametersAndChildElements)
{
    xmlLoader::macros::set("where", "box");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<events>
        <createnode target="##where##"><node type="node" name="made"/></createnode>
        <nosuchevent/>
        <node/>
    </events>)"));
    // load_event takes the element of one event, so the test steps past the enclosing "events"
    // element first.
    pugi::xml_node create = doc.first_child().first_child();
    IntrusivePtr<EventBase> event = xmlLoader::load_event(create);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->getPathToTarget(), "box");
    auto context = ProbeExt::create();
    auto* box = engine::Node::create();
    box->setName("box");
    context->addChild(box);
    // The target path is resolved from the context node: "box" is its child, and that is where the
    // new node has to appear.
    event->execute(context);
    EXPECT_NE(box->getChildByName("made"), nullptr);

    // Neither of the remaining elements gives an event: the first name is unknown, and the second,
    // "node", stands for a node.
    EXPECT_FALSE(xmlLoader::load_event(create.next_sibling()));
    EXPECT_FALSE(xmlLoader::load_event(create.next_sibling().next_sibling()));
}

}  // namespace
}  // namespace td::test
