#pragma once
// Runs or stops ("state": "run" / "stop") a named action of the context on the target. A run starts a
// copy tagged with the stored action's serial number, so a stop of the same name ends that copy only.
#include <string>

#include "ml/events/EventBase.h"

class EventAction : public EventBase
{
public:
    TD_DECLARE_CREATE(EventAction)
    EventAction() = default;

    void execute(NodeExt* context) override;
    void setParam(const std::string& name, const std::string& value) override;
    // "action": the action name; anything else is empty.
    std::string getParam(const std::string& name) override;
    const std::string& getActionName() const { return _actionName; }
    // True for "run", false for "stop".
    bool starts() const { return _state == "run"; }

protected:
    std::string _actionName;
    std::string _state;
};
