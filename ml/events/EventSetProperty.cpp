/*
 * Writes a stored text value to a property of the target. The property name is turned into an id
 * when the parameter is read, so execute can try the id first and fall back to the name.
 */
#include "ml/events/EventSetProperty.h"

#include "engine/node/Node.h"
#include "ml/loadxml/Macros.h"
#include "ml/loadxml/xmlProperties.h"

void EventSetProperty::setParam(const std::string& name, const std::string& value)
{
    if (name == "property")
    {
        _property = value;
        // Kept in step with _property: both change together, so execute never pairs an id with
        // another name.
        _propertyId = xmlLoader::strToPropertyType(value);
    }
    else if (name == "value")
        _value = value;
    else
        EventBase::setParam(name, xmlLoader::macros::parse(value));
}

std::string EventSetProperty::getParam(const std::string& name)
{
    if (name == "property")
        return _property;
    return name == "value" ? _value : std::string();
}

// A name the table does not know ends at the extension's setProperty(name, value).
void EventSetProperty::execute(NodeExt* context)
{
    engine::Node* target = getTarget(context);
    if (!target)
    {
        logMissingTarget("EventSetProperty", context);
        return;
    }
    if (!xmlLoader::setProperty(target, _propertyId, _value))
        xmlLoader::setProperty(target, _property, _value);
}
