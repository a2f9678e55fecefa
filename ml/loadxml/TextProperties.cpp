// Properties of labels: alignment, shadow, outline and glow.
#include "engine/label/Label.h"
#include "ml/Conversions.h"
#include "ml/ParamCollection.h"
#include "ml/loadxml/PropertyHandlers.h"
#include "ml/loadxml/xmlProperties.h"

namespace xmlLoader
{

namespace
{
using Outcome = PropertyOutcome;
using Value = PropertyValue;
constexpr const char* kLabelKind = "text";

engine::TextHAlignment toAlignment(const std::string& text)
{
    if (text == "center")
        return engine::TextHAlignment::CENTER;
    if (text == "right")
        return engine::TextHAlignment::RIGHT;
    return engine::TextHAlignment::LEFT;
}

template <class Apply>
Outcome onLabel(engine::Node* node, Apply apply)
{
    return applyTo<engine::Label>(node, kLabelKind, apply);
}
}  // namespace

void addTextProperties(PropertyHandlers& handlers)
{
    handlers[kTextAlign] = [](engine::Node* node, const Value& v) {
        return onLabel(node,
                       [&](engine::Label* label) { label->setHorizontalAlignment(toAlignment(v.text)); });
    };
    handlers[kEnableShadow] = [](engine::Node* node, const Value& v)
    {
        return onLabel(node,
                       [&](engine::Label* label)
                       {
                           ParamCollection params(v.text);
                           label->enableShadow(strToColor4B(params.get("color", "000000FF")),
                                               strToSize(params.get("offset", "2x-2")),
                                               strToInt(params.get("blurradius", "0")));
                       });
    };
    handlers[kDisableShadow] = [](engine::Node* node, const Value&) {
        return onLabel(node, [](engine::Label* label) { label->disableEffect(engine::LabelEffect::SHADOW); });
    };
    handlers[kEnableOutline] = [](engine::Node* node, const Value& v)
    {
        return onLabel(node,
                       [&](engine::Label* label)
                       {
                           ParamCollection params(v.text);
                           label->enableOutline(strToColor4B(params.get("color", "000000FF")),
                                                strToInt(params.get("width", "1")));
                       });
    };
    handlers[kDisableOutline] = [](engine::Node* node, const Value&) {
        return onLabel(node,
                       [](engine::Label* label) { label->disableEffect(engine::LabelEffect::OUTLINE); });
    };
    handlers[kEnableGlow] = [](engine::Node* node, const Value& v)
    { return onLabel(node, [&](engine::Label* label) { label->enableGlow(strToColor4B(v.text)); }); };
    handlers[kDisableGlow] = [](engine::Node* node, const Value&)
    { return onLabel(node, [](engine::Label* label) { label->disableEffect(engine::LabelEffect::GLOW); }); };
}

}  // namespace xmlLoader
