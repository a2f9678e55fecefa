// Properties of every node: transform, order, visibility, colour, names, animation.
#include <algorithm>

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/node/Node.h"
#include "ml/Conversions.h"
#include "ml/KnownCast.h"
#include "ml/ScreenAnchor.h"
#include "ml/Strech.h"
#include "ml/Text.h"
#include "ml/loadxml/PropertyHandlers.h"
#include "ml/loadxml/xmlLoaderActions.h"
#include "ml/loadxml/xmlProperties.h"

namespace xmlLoader
{

namespace
{
using engine::Node;
using Outcome = PropertyOutcome;
using Value = PropertyValue;
constexpr char kAnyNode[] = "node";

// A setter of every node, given the converted value.
template <auto setter, auto convert>
constexpr PropertyEntry nodeSetter = setterEntry<Node, setter, convert, kAnyNode>;

uint8_t toOpacity(const std::string& text)
{
    return static_cast<uint8_t>(std::clamp(strToInt(text), 0, 255));
}

float toZOrder(const std::string& text)
{
    return static_cast<float>(strToInt(text));
}

engine::Size toSize(const std::string& text)
{
    engine::Point size = strToPoint(text);
    return engine::Size(size.x, size.y);
}

Outcome setScale(Node* node, const Value& v)
{
    const engine::Point scale = v.as<engine::Point>(strToPoint);
    node->setScale(scale.x, scale.y);
    return Outcome::handled();
}

// A position measured from the screen is kept, to be applied again for another design size.
Outcome setPosition(Node* node, const Value& v)
{
    node->setPosition(v.as<engine::Point>(strToPoint));
    // A text converted once is measured from no edge of the screen: there is only a kept one to forget.
    if (!v.converted || ScreenAnchor::of(*node))
        ScreenAnchor::keepPosition(*node, v.text);
    return Outcome::handled();
}

Outcome setStrech(Node* node, const Value& v)
{
    // A label keeps the rule even while it has no text yet, to fit the text it gets later.
    if (auto* text = knownCast<Text>(node))
        text->setStretch(strToStrech(v.text));
    else
        strechNode(node, strToStrech(v.text));
    ScreenAnchor::keepStrech(*node, v.text);
    return Outcome::handled();
}

Outcome runAnimation(Node* node, const Value& v)
{
    IntrusivePtr<engine::Action> action = load_action(v.text);
    if (action)
        node->runAction(action);
    else
        engine::log("xmlLoader: animation [%s] of node [%s] builds no action", v.text.c_str(),
                    node->getName().c_str());
    return Outcome::handled();
}
}  // namespace

PropertyOutcome ignoreProperty(Node*, const PropertyValue&)
{
    return PropertyOutcome::handled();
}

void addNodeProperties(PropertyHandlers& handlers)
{
    handlers[kType] = ignoreProperty;
    handlers[kTemplate] = ignoreProperty;
    handlers[kPos] = {setPosition, convertOnce<strToPoint>};
    handlers[kX] = nodeSetter<&Node::setPositionX, strToFloat>;
    handlers[kY] = nodeSetter<&Node::setPositionY, strToFloat>;
    handlers[kScale] = {setScale, convertOnce<strToPoint>};
    handlers[kRotation] = nodeSetter<&Node::setRotation, strToFloat>;
    handlers[kStrech] = setStrech;
    handlers[kSize] = nodeSetter<&Node::setContentSize, toSize>;
    handlers[kVisible] = nodeSetter<&Node::setVisible, strToBool>;
    handlers[kZOrder] = nodeSetter<&Node::setLocalZOrder, strToInt>;
    handlers[kGlobalZOrder] = nodeSetter<&Node::setGlobalZOrder, toZOrder>;
    handlers[kCenter] = nodeSetter<&Node::setAnchorPoint, strToPoint>;
    handlers[kTag] = nodeSetter<&Node::setTag, strToInt>;
    handlers[kCascadeColor] = nodeSetter<&Node::setCascadeColorEnabled, strToBool>;
    handlers[kCascadeOpacity] = nodeSetter<&Node::setCascadeOpacityEnabled, strToBool>;
    handlers[kName] = nodeSetter<&Node::setName, asText>;
    handlers[kAnimation] = runAnimation;
    handlers[kOpacity] = nodeSetter<&Node::setOpacity, toOpacity>;
    handlers[kColor] = nodeSetter<&Node::setColor, strToColor3B>;
}

}  // namespace xmlLoader
