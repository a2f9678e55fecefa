/*
 * Places a node under the target found by the base. The description is read through setParam and
 * loadXmlEntity; execute then picks the node, computes its position from the context and derives
 * the z order from that position.
 */
#include "ml/events/EventCreateNode.h"

#include "engine/node/Node.h"
#include "ml/Conversions.h"
#include "ml/NodeExt.h"
#include "ml/loadxml/xmlLoader.h"

void EventCreateNode::setParam(const std::string& name, const std::string& value)
{
    if (name == "additionalzorder")
        _additionalZOrder = strTo<int>(value);
    else if (name == "posinfo_offset")
        _offset = strTo<engine::Point>(value);
    else if (name == "posinfo_method")
        _method = value;
    else
        EventBase::setParam(name, value);
}

void EventCreateNode::loadXmlEntity(const std::string& tag, const pugi::xml_node& element)
{
    if (tag == "node")
        _node = xmlLoader::load_node(element, "", 0);
    else if (tag == "path")
        _path = element.attribute("file").as_string();
}

IntrusivePtr<engine::Node> EventCreateNode::nodeToPlace() const
{
    // The built node takes precedence over the file, and the same instance is returned on each
    // call.
    if (_node)
        return _node;
    if (_path.empty())
        return nullptr;
    return xmlLoader::load_node(_path, "", 0);
}

void EventCreateNode::execute(NodeExt* context)
{
    engine::Node* target = getTarget(context);
    if (!target)
    {
        logMissingTarget("EventCreateNode", context);
        return;
    }
    IntrusivePtr<engine::Node> node = nodeToPlace();
    // A node that still has a parent is left where it is, so repeating the event does not move it.
    if (!node || node->getParent())
        return;
    engine::Node* origin = context ? context->as_node_pointer() : nullptr;
    engine::Point position = (origin ? origin->getPosition() : engine::Point()) + _offset;
    // The y used here also sets the z order below: an additional order of 10 and y 120.5 give
    // -110.5, which the cast truncates to -110.
    node->setPosition(position);
    // Lower nodes are drawn in front.
    target->addChild(node, static_cast<int>(static_cast<float>(_additionalZOrder) - position.y));
}
