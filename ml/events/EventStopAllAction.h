/*
 * Halts what runs on a node chosen by the base's target parameters, adding no parameters of its
 * own.
 */
#pragma once
// Stops every action of the target.
#include <string>

#include "ml/events/EventBase.h"

class EventStopAllAction : public EventBase
{
public:
    TD_DECLARE_CREATE(EventStopAllAction)
    EventStopAllAction() = default;

    void execute(NodeExt* context) override;
    std::string getParam(const std::string& name) override { return {}; }
};
