/*
 * Checks the events that start and stop actions on a target node. The action is looked up by name
 * in the context, a copy of it runs on the target, and that copy carries the id of the stored
 * action as its tag. This tag links a run to its later stop, and the tests use it too when they
 * ask the target for copies. A wrong target, action name or state must end in a log line with
 * nothing running.
 */
#include <gtest/gtest.h>

#include "engine/action/MoveBy.h"
#include "engine/action/RotateBy.h"
#include "engine/node/Scene.h"
#include "ml/Events.h"
#include "tests/ml_nodeext/NodeExtTest.h"

namespace
{

using td::test::makeEvent;
using td::test::ScriptNode;

// A context "ctx" with the action "move", and a target child "t" in a running scene.
class EventActionTest : public td::test::NodeExtTest
{
protected:
    void SetUp() override
    {
        NodeExtTest::SetUp();
        context = addContext();
        target = addNode(context, "t");
        move = engine::MoveBy::create(10.f, engine::Vec2(100.f, 0.f));
        context->addAction("move", move);
    }
    // Counts by stopping: each copy found under the tag is stopped before the next lookup, so the
    // target has no copies left afterwards (up to four) and a second call would not give the same
    // number. The limit of four also ends the loop if a stop has no effect.
    size_t copiesOfMove() const
    {
        size_t n = 0;
        for (int i = 0; i < 4 && target->getActionByTag(move->getID()); ++i)
        {
            ++n;
            target->stopActionByTag(move->getID());
        }
        return n;
    }

    IntrusivePtr<ScriptNode> context;
    engine::Node* target = nullptr;
    engine::Action* move = nullptr;
};

TEST_F(EventActionTest, StopOfANameStopsTheCopyItsRunStartedAndNothingElse)
{
    // This unrelated action has to survive the stop; it is the single running action counted at
    // the end.
    target->runAction(engine::RotateBy::create(10.f, 360.f));
    context->addEvent("go", makeEvent<EventRunAction>({{"action", "move"}, {"target", "t"}}));
    // Both events sit in the same list "go", so one runEvent starts the copy and then stops it, in
    // the order they were added.
    context->addEvent("go", makeEvent<EventStopAction>({{"action", "move"}, {"target", "t"}}));

    EXPECT_TRUE(context->runEvent("go"));

    EXPECT_EQ(target->getActionByTag(move->getID()), nullptr);
    EXPECT_EQ(target->getNumberOfRunningActions(), 1u);
}

TEST_F(EventActionTest, TwoRunsStartTwoCopiesAndOneStopEndsOne)
{
    context->addEvent("run", makeEvent<EventRunAction>({{"action", "move"}, {"target", "t"}}));
    context->addEvent("stop", makeEvent<EventStopAction>({{"action", "move"}, {"target", "t"}}));

    context->runEvent("run");
    context->runEvent("run");
    context->runEvent("stop");

    // Two copies share one tag, so a stop that removed everything under the tag would leave 0 here
    // instead of 1.
    EXPECT_EQ(copiesOfMove(), 1u);
}

TEST_F(EventActionTest, RunsACopyOfTheContextsActionNotTheTargetsOwn)
{
    IntrusivePtr<ScriptNode> other = ScriptNode::create();
    other->setName("other");
    context->addChild(other);
    // Same name as the context's action but another kind, so the outcome shows which of the two
    // was run.
    other->addAction("move", engine::RotateBy::create(1.f, 90.f));
    context->addEvent("go", makeEvent<EventRunAction>({{"action", "move"}, {"target", "other"}}));

    context->runEvent("go");
    step(1, 0.5f);

    EXPECT_EQ(other->getActionByTag(other->getAction("move")->getID()), nullptr);
    // The context's move covers 100 in 10 seconds, so one step of 0.5 seconds gives 100 * 0.5 / 10
    // = 5. The target's own rotation would leave x at 0.
    EXPECT_FLOAT_EQ(other->getPositionX(), 5.f);
    EXPECT_EQ(move->getTarget(), nullptr) << "the stored action itself never runs";
}

TEST_F(EventActionTest, ThePlainKindTakesItsState)
{
    context->addEvent("run", makeEvent<EventAction>({{"action", "move"}, {"target", "t"}, {"state", "run"}}));
    context->addEvent("stop",
                      makeEvent<EventAction>({{"action", "move"}, {"target", "t"}, {"state", "stop"}}));

    context->runEvent("run");
    ASSERT_NE(target->getActionByTag(move->getID()), nullptr);
    context->runEvent("stop");
    EXPECT_EQ(target->getActionByTag(move->getID()), nullptr);
}

TEST_F(EventActionTest, MissingTargetActionOrStateIsLoggedAndSkipped)
{
    struct Case
    {
        const char* name;
        IntrusivePtr<EventBase> event;
        const char* logged;
    };
    // The logged texts are matched as substrings. The last two rows use the plain kind, which
    // needs a state: one leaves it out and the other gives an unknown word.
    const Case cases[] = {
        {"no target", makeEvent<EventRunAction>({{"action", "move"}, {"target", "nowhere"}}),
         "EventAction::execute: cannot find target. context: [ctx], path: [nowhere]"},
        {"no action", makeEvent<EventRunAction>({{"action", "jump"}, {"target", "t"}}),
         "EventAction::execute: cannot find action. context: [ctx], action name: [jump]"},
        {"no state", makeEvent<EventAction>({{"action", "move"}, {"target", "t"}}),
         "is neither run nor stop"},
        {"bad state", makeEvent<EventAction>({{"action", "move"}, {"target", "t"}, {"state", "go"}}),
         "state [go] of action [move] is neither run nor stop"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new capture for each row keeps a message from an earlier row from satisfying this one.
        td::test::LogCapture log;
        c.event->execute(context);
        EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "" : log.lines().back());
        EXPECT_EQ(target->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(EventActionTest, StopAllStopsEveryActionOfTheTarget)
{
    target->runAction(engine::RotateBy::create(10.f, 360.f));
    target->runAction(engine::MoveBy::create(10.f, engine::Vec2(1.f, 1.f)));

    makeEvent<EventStopAllAction>({{"target", "t"}})->execute(context);

    EXPECT_EQ(target->getNumberOfRunningActions(), 0u);
}

TEST_F(EventActionTest, StopAllWithoutATargetIsLogged)
{
    td::test::LogCapture log;
    // The target is given by tags here, and the message shows the tag list in the place of the
    // path.
    makeEvent<EventStopAllAction>({{"targettags", "7"}})->execute(context);
    EXPECT_TRUE(log.contains("EventStopAllAction::execute: cannot find target. context: [ctx], path: [7]"));
}

TEST_F(EventActionTest, TheActionParameterIsAnsweredByName)
{
    IntrusivePtr<EventBase> run = makeEvent<EventRunAction>({{"action", "move"}});
    EXPECT_EQ(run->getParam("action"), "move");
    // A run event does not report a state, although it behaves like the plain kind with state
    // "run".
    EXPECT_EQ(run->getParam("state"), "");
}

}  // namespace
