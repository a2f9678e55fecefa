#include "scenes/rewards/RouleteActivatorNode.h"

#include "ml/DebugIDs.h"
#include "ml/ObjectFactory.h"
#include "scenes/meta/MetaLayer.h"
#include "scenes/rewards/RouleteLayer.h"
#include "support/ScoreCounter.h"

RouleteActivatorNode::RouleteActivatorNode() = default;

RouleteActivatorNode::~RouleteActivatorNode()
{
    ScoreCounter::shared().observer(kMoneyTickets).remove(getID());
}

void RouleteActivatorNode::bookType()
{
    if (!Factory::shared().isBooked("rouleteactivator"))
        Factory::shared().book<RouleteActivatorNode>("rouleteactivator");
}

bool RouleteActivatorNode::init()
{
    if (!NodeExt_::init())
        return false;
    ScoreCounter& money = ScoreCounter::shared();
    money.observer(kMoneyTickets).add(getID(), [this](int tickets) { onTickets(tickets); });
    onTickets(money.getMoney(kMoneyTickets));
    return true;
}

void RouleteActivatorNode::onTickets(int tickets)
{
    const DebugIDs& debug = DebugIDs::shared();
    _ready = tickets > RouleteLayer::kSpinPrice - 1 && !(debug.isTestDevice() && debug.isTestModeActive());
}

void RouleteActivatorNode::onEnter()
{
    NodeExt_::onEnter();
    // Next frame: the screen that holds the node is in its scene by then.
    scheduleOnce([this](float) { openWheel(); }, 0.f, "rouleteactivator");
}

void RouleteActivatorNode::openWheel()
{
    if (!_ready)
        return;
    _ready = false;
    MetaLayer::pushOnRunningScene(RouleteLayer::create().ptr());
}
