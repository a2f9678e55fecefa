// The input gate: closed for a while, it swallows input and then opens by itself.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/node/Node.h"
#include "engine/scheduler/Scheduler.h"
#include "ml/InputGate.h"
#include "tests/ml_nodeext/NodeExtTest.h"

namespace
{

using InputGateTest = td::test::NodeExtTest;

TEST_F(InputGateTest, EveryGateOpensWhenItsTimeIsUp)
{
    InputGate first;
    first.closeFor(0.1f);
    EXPECT_TRUE(first.isClosed());
    step(10);
    ASSERT_FALSE(first.isClosed());
    // What the scheduler kept for the first gate is handed out anew, to a second gate and to a paused
    // node: the second gate still opens in its time.
    InputGate second;
    second.closeFor(0.1f);
    IntrusivePtr<engine::Node> paused = engine::Node::create();
    engine::Director::getInstance()->getScheduler()->pauseTarget(paused.ptr());
    step(10);
    EXPECT_FALSE(second.isClosed());
}

TEST_F(InputGateTest, ALaterCloseSetsANewEndAndOpenEndsItAtOnce)
{
    InputGate gate;
    gate.closeFor(0.1f);
    step(3);
    gate.closeFor(0.2f);
    step(9);
    EXPECT_TRUE(gate.isClosed());
    step(4);
    EXPECT_FALSE(gate.isClosed());
    gate.closeFor(1.f);
    gate.open();
    EXPECT_FALSE(gate.isClosed());
    step(70);
    EXPECT_FALSE(gate.isClosed());
}

}  // namespace
