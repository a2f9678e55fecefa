/*
 * Loads createnode events from XML text and executes them against a small node tree, then checks
 * where the new node lands, its z-order and how many children the target has. The fixture builds
 * the tree, load turns the text into an event, and each test executes that event on the context. A
 * node written inline is prepared once and reused, while a path to a file gives a new node for
 * each execution.
 */
#include <gtest/gtest.h>

#include "engine/node/Scene.h"
#include "ml/Events.h"
#include "ml/loadxml/xmlLoader.h"
#include "tests/ml_nodeext/NodeExtTest.h"

namespace
{

// A context at (50, 30) with a child "layer", the target of the created nodes.
class CreateNodeTest : public td::test::NodeExtTest
{
protected:
    void SetUp() override
    {
        NodeExtTest::SetUp();
        context = addContext();
        context->setPosition(50.f, 30.f);
        layer = addNode(context, "layer");
    }
    IntrusivePtr<EventBase> load(const std::string& text) { return xmlLoader::load_event(xml(text)); }

    IntrusivePtr<td::test::ScriptNode> context;
    engine::Node* layer = nullptr;
};

TEST_F(CreateNodeTest, ThePreparedNodeIsPlacedOnceUntilItIsRemoved)
{
    IntrusivePtr<EventBase> event =
        load(R"(<createnode target="layer" additionalzorder="100" posinfo_offset="10x20">
        <node type="node" name="spark"/></createnode>)");

    event->execute(context);
    // The prepared node still has its parent at this point, so a second run must leave the layer
    // with one child.
    event->execute(context);
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    engine::Node* spark = layer->getChildByName("spark");
    ASSERT_NE(spark, nullptr);
    // Context position plus offset gives (50 + 10, 30 + 20). The z-order is taken from this
    // resulting y, not from the offset: 100 - 50 = 50.
    EXPECT_EQ(spark->getPosition(), engine::Vec2(60.f, 50.f));
    EXPECT_EQ(spark->getLocalZOrder(), 50) << "100 - y";

    spark->removeFromParent();
    event->execute(context);
    EXPECT_EQ(layer->getChildrenCount(), 1u);
}

TEST_F(CreateNodeTest, TheZOrderIsTheIntegerPartSoLowerNodesComeInFront)
{
    IntrusivePtr<EventBase> event = load(R"(<createnode target="layer" posinfo_offset="0x0.5">
        <node type="node"/></createnode>)");
    event->execute(context);
    // The y is 30 + 0.5 = 30.5, and cutting -30.5 to its integer part gives -30, where rounding
    // down would give -31.
    EXPECT_EQ(layer->getChildren().front()->getLocalZOrder(), -30) << "0 - 30.5";
}

TEST_F(CreateNodeTest, AFileIsBuiltAgainOnEveryExecution)
{
    write("ini/spark.xml", R"(<spark type="node" name="spark"/>)");
    IntrusivePtr<EventBase> event =
        load(R"(<createnode target="layer"><path file="ini/spark.xml"/></createnode>)");

    event->execute(context);
    event->execute(context);

    ASSERT_EQ(layer->getChildrenCount(), 2u);
    EXPECT_NE(layer->getChildren()[0], layer->getChildren()[1]);
}

TEST_F(CreateNodeTest, WithoutTargetNothingIsCreated)
{
    write("ini/spark.xml", R"(<spark type="node" name="spark"/>)");
    IntrusivePtr<EventBase> event =
        load(R"(<createnode target="nowhere"><path file="ini/spark.xml"/></createnode>)");
    td::test::LogCapture log;

    event->execute(context);

    EXPECT_TRUE(
        log.contains("EventCreateNode::execute: cannot find target. context: [ctx], path: [nowhere]"));
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

}  // namespace
