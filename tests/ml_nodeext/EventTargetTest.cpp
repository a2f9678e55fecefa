/*
 * Checks how an event finds the node it works on, and what two kinds of event then do with it.
 * Tags are followed level by level from the context, a path of names is used when there are no
 * tags, and with neither the context itself is the target. The tests build events from parameters,
 * resolve or execute them against a small tree, and compare the node, the effect or the log.
 */
#include <gtest/gtest.h>

#include "engine/node/Scene.h"
#include "ml/Events.h"
#include "tests/ml_nodeext/NodeExtTest.h"

namespace
{

using td::test::makeEvent;
using td::test::ScriptNode;

// ctx (tag 0) > a (tag 1) > b (tag 2); ctx > listener (a script node, tag 3).
class EventTargetTest : public td::test::NodeExtTest
{
protected:
    void SetUp() override
    {
        NodeExtTest::SetUp();
        context = addContext();
        a = addNode(context, "a", 1);
        b = addNode(a, "b", 2);
        listener = ScriptNode::create();
        listener->setName("listener");
        listener->setTag(3);
        context->addChild(listener);
    }

    IntrusivePtr<ScriptNode> context;
    engine::Node* a = nullptr;
    engine::Node* b = nullptr;
    IntrusivePtr<ScriptNode> listener;
};

TEST_F(EventTargetTest, TagsGoBeforeThePathAndNeitherMeansTheContext)
{
    struct Case
    {
        const char* tags;
        const char* path;
        engine::Node* expected;
    };
    // "1,2" goes from ctx to a and on to b. "1,3" finds nothing, because the node with tag 3 is a
    // child of ctx and not of a. In the last row the tag wins, so the result is a and not the b
    // that the path names.
    const Case cases[] = {
        {"", "", context.ptr()}, {"1,2", "", b},           {"1", "", a},    {"1,3", "", nullptr},
        {"", "a/b", b},          {"", "nowhere", nullptr}, {"1", "a/b", a},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("tags [") + c.tags + "] path [" + c.path + "]");
        IntrusivePtr<EventBase> event = EventRunEvent::create();
        // An empty column means the parameter is never set, which differs from setting it to an
        // empty text.
        if (*c.tags)
            event->setParam("targettags", c.tags);
        if (*c.path)
            event->setParam("target", c.path);
        EXPECT_EQ(event->getTarget(context), c.expected);
    }
}

TEST_F(EventTargetTest, TagsAccumulateOverParameters)
{
    IntrusivePtr<EventBase> event = EventRunEvent::create();
    event->setParam("targettags", "1");
    // The second value is appended to the first, so the two calls amount to "1,2" and lead to b.
    event->setParam("targettags", "2");
    EXPECT_EQ(event->getTagsToTarget(), (std::vector<int>{1, 2}));
    EXPECT_EQ(event->getTarget(context), b);
}

TEST_F(EventTargetTest, AContextThatIsNoNodeHasNoTarget)
{
    // An extension that has no node behind it: target lookup must give null, even though no tags
    // or path were set.
    struct Detached : NodeExt
    {
        engine::Node* as_node_pointer() override { return nullptr; }
    } detached;
    EXPECT_EQ(EventRunEvent::create()->getTarget(&detached), nullptr);
}

TEST_F(EventTargetTest, UnknownParametersAreReportedAndIgnored)
{
    td::test::LogCapture log;
    IntrusivePtr<EventBase> run = EventRunEvent::create();
    run->setParam("colour", "red");
    IntrusivePtr<EventBase> sound = EventPlaySound::create();
    sound->setParam("target", "a");

    EXPECT_TRUE(log.contains("EventBase: unknown param :colour"));
    EXPECT_TRUE(log.contains("EventBase: unknown param :target")) << "a sound has no target";
    // The rejected parameter leaves the event usable: it still resolves to the context.
    EXPECT_EQ(run->getTarget(context), context.ptr());
}

TEST_F(EventTargetTest, RunEventRunsTheListOfTheTargetExtension)
{
    listener->addEvent("ping", makeEvent<td::test::CountEvent>({{"name", "ping"}}));
    IntrusivePtr<EventBase> event = makeEvent<EventRunEvent>({{"event", "ping"}, {"targettags", "3"}});

    event->execute(context);
    event->setPathToTarget("a");
    // The tags have to be emptied, since they go before the path: with tag 3 still set, the second
    // run would reach the listener again and the count would be 2.
    event->setTagsToTarget({});
    event->execute(context);

    EXPECT_EQ(td::test::CountEvent::counts()["ping"], 1) << "a plain node has no lists";
    EXPECT_EQ(event->getParam("event"), "ping");
}

TEST_F(EventTargetTest, SetPropertyTakesTheTableThenTheExtensionsOwnNames)
{
    IntrusivePtr<EventBase> hide =
        makeEvent<EventSetProperty>({{"property", "visible"}, {"value", "no"}, {"target", "a"}});
    // The name "speed" is not handled as a common node property, so it is passed to the extension
    // of the target, which records it as "speed=3".
    IntrusivePtr<EventBase> own =
        makeEvent<EventSetProperty>({{"property", "speed"}, {"value", "3"}, {"target", "listener"}});

    hide->execute(context);
    own->execute(context);

    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(listener->ownProperties, (std::vector<std::string>{"speed=3"}));
    EXPECT_EQ(own->getParam("property"), "speed");
    EXPECT_EQ(own->getParam("value"), "3");
}

TEST_F(EventTargetTest, EventsWithoutTargetDoNothing)
{
    IntrusivePtr<EventBase> hide =
        makeEvent<EventSetProperty>({{"property", "visible"}, {"value", "no"}, {"target", "nowhere"}});
    td::test::LogCapture log;

    hide->execute(context);

    // A path that leads nowhere must not fall back to the context, which would have been hidden by
    // this event.
    EXPECT_TRUE(context->isVisible());
    EXPECT_TRUE(
        log.contains("EventSetProperty::execute: cannot find target. context: [ctx], path: [nowhere]"));
}

}  // namespace
