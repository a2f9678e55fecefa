#include "ml/loadxml/xmlProperties.h"

#include <map>

#include "engine/base/Assert.h"
#include "engine/node/Node.h"
#include "ml/Log.h"
#include "ml/NodeExt.h"
#include "ml/loadxml/Macros.h"
#include "ml/loadxml/PropertyHandlers.h"

namespace xmlLoader
{

namespace
{

std::map<std::string, int> frameworkProperties()
{
    return {
        {"type", kType},
        {"pos", kPos},
        {"x", kX},
        {"y", kY},
        {"scale", kScale},
        {"rotation", kRotation},
        {"strech", kStrech},
        {"size", kSize},
        {"visible", kVisible},
        {"z", kZOrder},
        {"globalzorder", kGlobalZOrder},
        {"center", kCenter},
        {"tag", kTag},
        {"cascadecolor", kCascadeColor},
        {"cascadeopacity", kCascadeOpacity},
        {"name", kName},
        {"image", kImage},
        {"blending", kBlending},
        {"opacity", kOpacity},
        {"color", kColor},
        {"animation", kAnimation},
        {"imageN", kImageNormal},
        {"imageS", kImageSelected},
        {"imageD", kImageDisabled},
        {"text", kText},
        {"font", kFont},
        {"fontttf", kFontTTF},
        {"fontsize", kFontSize},
        {"textwidth", kTextWidth},
        {"textalign", kTextAlign},
        {"enableshadow", kEnableShadow},
        {"disableshadow", kDisableShadow},
        {"enableoutline", kEnableOutline},
        {"disableoutline", kDisableOutline},
        {"enableglow", kEnableGlow},
        {"disableglow", kDisableGlow},
        {"callback", kCallback},
        {"enabled", kEnabled},
        {"scale_effect", kScaleEffect},
        {"sound", kSound},
        {"path", kPath},
        {"template", kTemplate},
        {"cols", kAlignCols},
        {"alignstartpos", kAlignStartPos},
        {"gridsize", kGridSize},
        {"scissorrect", kScissorRect},
        {"scissorenabled", kScissorEnabled},
        {"scrollenabled", kScrollEnabled},
        {"allowscrollbyx", kAllowScrollByX},
        {"allowscrollbyy", kAllowScrollByY},
        {"mousescrollenabled", kMouseScrollEnabled},
        {"mousescrollspeed", kMouseScrollSpeed},
        {"progresstype", kProgressType},
        {"percent", kPercent},
        {"midpoint", kMidpoint},
        {"barchangerate", kBarChangeRate},
        {"useblur", kUseBlur},
        {"progressimage", kProgressImage},
        {"shaderprogram", kShaderProgram},
    };
}

std::map<std::string, int>& names()
{
    static std::map<std::string, int> table = frameworkProperties();
    return table;
}

const PropertyHandlers& handlers()
{
    static const PropertyHandlers table = []
    {
        PropertyHandlers all;
        addNodeProperties(all);
        addImageProperties(all);
        addTextProperties(all);
        addButtonProperties(all);
        addLayerProperties(all);
        return all;
    }();
    return table;
}

PropertyOutcome apply(engine::Node* node, int id, const std::string& raw)
{
    TD_ASSERT(node != nullptr);
    const std::string text = macros::parse(raw);
    NodeExt* extension = dynamic_cast<NodeExt*>(node);
    if (extension && extension->setProperty(id, text))
        return PropertyOutcome::handled();
    auto handler = handlers().find(id);
    if (handler == handlers().end())
        return PropertyOutcome::unknown();
    return handler->second(node, PropertyValue{text, raw});
}

void report(const engine::Node* node, int id, const std::string& name, const PropertyOutcome& outcome)
{
    if (outcome.kind == PropertyOutcome::Kind::unknown)
        log_once("property with name[%d] not dispathed node by name[%s]", id, node->getName().c_str());
    else if (outcome.kind == PropertyOutcome::Kind::wrongKind)
        log_once("xmlLoader: property [%s] is for a node of kind [%s]; node [%s] is not one", name.c_str(),
                 outcome.kinds, node->getName().c_str());
}

}  // namespace

void bookProperty(const std::string& name, int id)
{
    names()[name] = id;
}

int strToPropertyType(const std::string& name)
{
    auto it = names().find(name);
    return it == names().end() ? kUnknownProperty : it->second;
}

std::string propertyTypeToStr(int id)
{
    for (const auto& [name, value] : names())
        if (value == id)
            return name;
    return std::string();
}

bool setProperty(engine::Node* node, int id, const std::string& value)
{
    PropertyOutcome outcome = apply(node, id, value);
    report(node, id, propertyTypeToStr(id), outcome);
    return outcome.isHandled();
}

bool setProperty(engine::Node* node, const std::string& name, const std::string& value)
{
    if (name == "template")
        return true;
    const int id = strToPropertyType(name);
    PropertyOutcome outcome = apply(node, id, value);
    if (outcome.isHandled())
        return true;
    NodeExt* extension = dynamic_cast<NodeExt*>(node);
    if (extension && extension->setProperty(name, value))
        return true;
    report(node, id, name, outcome);
    return false;
}

}  // namespace xmlLoader
