#pragma once
// Sets a node property (any name of the description attributes, or one a node extension takes) on the
// target.
#include <string>

#include "ml/events/EventBase.h"

class EventSetProperty : public EventBase
{
public:
    TD_DECLARE_CREATE(EventSetProperty)
    EventSetProperty() = default;

    void execute(NodeExt* context) override;
    // "property" and "value"; other names reach the base macro-expanded.
    void setParam(const std::string& name, const std::string& value) override;
    // "property" and "value"; anything else is empty.
    std::string getParam(const std::string& name) override;

private:
    std::string _property;
    int _propertyId = 0;
    std::string _value;
};
