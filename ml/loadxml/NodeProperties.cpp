// Properties of every node: transform, order, visibility, colour, names.
#include <algorithm>

#include "engine/node/Node.h"
#include "ml/Conversions.h"
#include "ml/Strech.h"
#include "ml/loadxml/PropertyHandlers.h"
#include "ml/loadxml/xmlProperties.h"

namespace xmlLoader
{

namespace
{
using Outcome = PropertyOutcome;
using Value = PropertyValue;

uint8_t toOpacity(const std::string& text)
{
    return static_cast<uint8_t>(std::clamp(strToInt(text), 0, 255));
}
}  // namespace

void addNodeProperties(PropertyHandlers& handlers)
{
    handlers[kType] = [](engine::Node*, const Value&) { return Outcome::handled(); };
    handlers[kTemplate] = [](engine::Node*, const Value&) { return Outcome::handled(); };
    handlers[kPos] = [](engine::Node* node, const Value& v)
    {
        node->setPosition(strToPoint(v.text));
        return Outcome::handled();
    };
    handlers[kX] = [](engine::Node* node, const Value& v)
    {
        node->setPositionX(strToFloat(v.text));
        return Outcome::handled();
    };
    handlers[kY] = [](engine::Node* node, const Value& v)
    {
        node->setPositionY(strToFloat(v.text));
        return Outcome::handled();
    };
    handlers[kScale] = [](engine::Node* node, const Value& v)
    {
        engine::Point scale = strToPoint(v.text);
        node->setScale(scale.x, scale.y);
        return Outcome::handled();
    };
    handlers[kRotation] = [](engine::Node* node, const Value& v)
    {
        node->setRotation(strToFloat(v.text));
        return Outcome::handled();
    };
    handlers[kStrech] = [](engine::Node* node, const Value& v)
    {
        strechNode(node, strToStrech(v.text));
        return Outcome::handled();
    };
    handlers[kSize] = [](engine::Node* node, const Value& v)
    {
        engine::Point size = strToPoint(v.text);
        node->setContentSize(engine::Size(size.x, size.y));
        return Outcome::handled();
    };
    handlers[kVisible] = [](engine::Node* node, const Value& v)
    {
        node->setVisible(strToBool(v.text));
        return Outcome::handled();
    };
    handlers[kZOrder] = [](engine::Node* node, const Value& v)
    {
        node->setLocalZOrder(strToInt(v.text));
        return Outcome::handled();
    };
    handlers[kGlobalZOrder] = [](engine::Node* node, const Value& v)
    {
        node->setGlobalZOrder(static_cast<float>(strToInt(v.text)));
        return Outcome::handled();
    };
    handlers[kCenter] = [](engine::Node* node, const Value& v)
    {
        node->setAnchorPoint(strToPoint(v.text));
        return Outcome::handled();
    };
    handlers[kTag] = [](engine::Node* node, const Value& v)
    {
        node->setTag(strToInt(v.text));
        return Outcome::handled();
    };
    handlers[kCascadeColor] = [](engine::Node* node, const Value& v)
    {
        node->setCascadeColorEnabled(strToBool(v.text));
        return Outcome::handled();
    };
    handlers[kCascadeOpacity] = [](engine::Node* node, const Value& v)
    {
        node->setCascadeOpacityEnabled(strToBool(v.text));
        return Outcome::handled();
    };
    handlers[kName] = [](engine::Node* node, const Value& v)
    {
        node->setName(v.text);
        return Outcome::handled();
    };
    handlers[kOpacity] = [](engine::Node* node, const Value& v)
    {
        node->setOpacity(toOpacity(v.text));
        return Outcome::handled();
    };
    handlers[kColor] = [](engine::Node* node, const Value& v)
    {
        node->setColor(strToColor3B(v.text));
        return Outcome::handled();
    };
}

}  // namespace xmlLoader
