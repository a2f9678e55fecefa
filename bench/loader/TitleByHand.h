#pragma once
// The nodes, actions and events of the title screen's description (resources/ini/maingame/title.xml)
// made in plain code with the engine's and the framework's own calls: what building the title costs
// without reading a description. Kept in step with the description by hand.
#include <map>
#include <string>

#include "engine/action/Action.h"
#include "engine/node/Node.h"
#include "ml/IntrusivePtr.h"
#include "ml/events/EventsList.h"

struct TitleByHand
{
    IntrusivePtr<engine::Node> root;
    // What the description's <actions> and <events> give the layer.
    std::map<std::string, IntrusivePtr<engine::Action>> actions;
    std::map<std::string, IntrusivePtr<EventsList>> events;
};

TitleByHand buildTitleByHand();
