/*
 * Gives tests an interval action that leaves the node alone and only records the starts, stops and
 * update values its driver sends.
 */
#include "tests/engine_actions/ProbeAction.h"

namespace td::test
{

ProbeAction* ProbeAction::create(float duration)
{
    auto* probe = new ProbeAction();
    probe->initWithDuration(duration);
    probe->autorelease();
    return probe;
}

ProbeAction* ProbeAction::clone() const
{
    // The copy starts with empty records, as only the duration carries over.
    return create(getDuration());
}

ProbeAction* ProbeAction::reverse() const
{
    return create(getDuration());
}

void ProbeAction::startWithTarget(engine::Node* target)
{
    ActionInterval::startWithTarget(target);
    ++starts;
}

void ProbeAction::stop()
{
    ++stops;
    ActionInterval::stop();
}

void ProbeAction::update(float t)
{
    updates.push_back(t);
}

}  // namespace td::test
