// Properties of labels and captions: texts, fonts, wrapping, alignment, shadow, outline and glow.
#include <algorithm>

#include "engine/label/Label.h"
#include "ml/Conversions.h"
#include "ml/KnownCast.h"
#include "ml/Language.h"
#include "ml/MenuItem.h"
#include "ml/ParamCollection.h"
#include "ml/Text.h"
#include "ml/loadxml/Macros.h"
#include "ml/loadxml/PropertyHandlers.h"
#include "ml/loadxml/xmlProperties.h"

namespace xmlLoader
{

namespace
{
using Outcome = PropertyOutcome;
using Value = PropertyValue;
// A named array with static storage, because setterEntry takes the kind as a template argument and
// C++ does not allow a string literal there.
constexpr char kLabelKind[] = "text";
constexpr char kCaptionKinds[] = "menuitem || text";

engine::TextHAlignment toAlignment(const std::string& text)
{
    // The match is exact and case-sensitive. "left", an empty text and a spelling such as "Center"
    // all end at LEFT.
    if (text == "center")
        return engine::TextHAlignment::CENTER;
    if (text == "right")
        return engine::TextHAlignment::RIGHT;
    return engine::TextHAlignment::LEFT;
}

// Joins a Label setter with the function that turns the attribute's text into its argument, both
// fixed at compile time, so a property that is one conversion and one call needs no function of
// its own.
template <auto setter, auto convert>
constexpr PropertyEntry labelSetter = setterEntry<engine::Label, setter, convert, kLabelKind>;

template <engine::LabelEffect effect>
Outcome disable(engine::Node* node, const Value&)
{
    // The value is not read: the attribute's presence switches the effect off, even when it is
    // written as "false" or "0".
    return applyTo<engine::Label>(node, kLabelKind,
                                  [](engine::Label* label) { label->disableEffect(effect); });
}

// "color" (default opaque black), "offset" (default 2x-2), "blurradius" (default 0).
Outcome enableShadow(engine::Node* node, const Value& v)
{
    return applyTo<engine::Label>(node, kLabelKind,
                                  [&](engine::Label* label)
                                  {
                                      ParamCollection params(v.text);
                                      // Defaults are written as text, so they pass through the
                                      // same converters as values from the description.
                                      label->enableShadow(strToColor4B(params.get("color", "000000FF")),
                                                          strToSize(params.get("offset", "2x-2")),
                                                          strToInt(params.get("blurradius", "0")));
                                  });
}

// "color" (default opaque black), "width" (default 1).
Outcome enableOutline(engine::Node* node, const Value& v)
{
    return applyTo<engine::Label>(node, kLabelKind,
                                  [&](engine::Label* label)
                                  {
                                      ParamCollection params(v.text);
                                      label->enableOutline(strToColor4B(params.get("color", "000000FF")),
                                                           strToInt(params.get("width", "1")));
                                  });
}

// Expanded, localised, expanded again.
std::string localised(const std::string& text)
{
    // The handlers pass text whose macros are already expanded, so the lookup sees the finished
    // key. The parse here deals with macros that the looked-up string itself contains.
    return xmlLoader::macros::parse(Language::shared().string(text));
}

Outcome setText(engine::Node* node, const Value& v)
{
    // The order of the casts matters: Text is tried before Label so that a Text also keeps its
    // source string, while any other Label gets just the finished one.
    if (auto* item = knownCast<mlMenuItem>(node))
        item->setText(localised(v.text));
    else if (auto* text = knownCast<Text>(node))
    {
        // Kept as written, to be localised again when the language changes.
        text->setSourceString(v.raw);
        text->setString(localised(v.text));
    }
    else if (auto* label = knownCast<engine::Label>(node))
        label->setString(localised(v.text));
    else
        return Outcome::wrongKind(kCaptionKinds);
    return Outcome::handled();
}

// ".fnt": a bitmap font, ".ttf": a TrueType file, anything else a system font name.
Outcome setFont(engine::Node* node, const Value& v)
{
    if (auto* item = knownCast<mlMenuItem>(node))
    {
        // A menu item gets the name whole; the choice by suffix below is for Text alone.
        item->setFont(v.text);
        return Outcome::handled();
    }
    auto* text = knownCast<Text>(node);
    // A Label that is not a Text is refused here, although setText accepts it.
    if (!text)
        return Outcome::wrongKind(kCaptionKinds);
    // The suffix is searched for anywhere in the name, and ".fnt" is tested first: "a.fnt.ttf"
    // counts as a bitmap font.
    if (v.text.find(".fnt") != std::string::npos)
        text->setBMFontFilePath(v.text);
    else if (v.text.find(".ttf") != std::string::npos)
        text->setTTFFontName(v.text);
    else
        text->setSystemFontName(v.text);
    return Outcome::handled();
}
Outcome setTrueTypeFont(engine::Node* node, const Value& v)
{
    // No suffix is looked at: the property itself says that the name is a TrueType font.
    if (auto* item = knownCast<mlMenuItem>(node))
        item->setTtfFontName(v.text);
    else if (auto* text = knownCast<Text>(node))
        text->setTTFFontName(v.text);
    else
        return Outcome::wrongKind(kCaptionKinds);
    return Outcome::handled();
}

// A menu item's system font size; a label's font size.
Outcome setFontSize(engine::Node* node, const Value& v)
{
    // For a Text a negative size becomes 0 before the cast: -5 gives 0, where a bare cast to a
    // 32-bit unsigned would give 4294967291. A menu item gets the number as converted.
    const int size = strToInt(v.text);
    if (auto* item = knownCast<mlMenuItem>(node))
        item->setSystemFontSize(size);
    else if (auto* text = knownCast<Text>(node))
        text->setFontSize(static_cast<unsigned>(std::max(0, size)));
    else
        return Outcome::wrongKind(kCaptionKinds);
    return Outcome::handled();
}
}  // namespace

void addTextProperties(PropertyHandlers& handlers)
{
    // Plain functions serve the properties where the node's kind picks the call or one value holds
    // several parameters; setterEntry rows name a setter and a converter instead.
    handlers[kText] = setText;
    handlers[kFont] = setFont;
    handlers[kFontTTF] = setTrueTypeFont;
    handlers[kFontSize] = setFontSize;
    // The setter belongs to Text, not to Label, so labelSetter does not fit; the kind passed for
    // reports is the same.
    handlers[kTextWidth] = setterEntry<Text, &Text::setWidth, strToFloat, kLabelKind>;
    handlers[kTextAlign] = labelSetter<&engine::Label::setHorizontalAlignment, toAlignment>;
    handlers[kEnableShadow] = enableShadow;
    handlers[kDisableShadow] = disable<engine::LabelEffect::SHADOW>;
    handlers[kEnableOutline] = enableOutline;
    handlers[kDisableOutline] = disable<engine::LabelEffect::OUTLINE>;
    // The whole value is the colour here, unlike shadow and outline, whose values are lists of
    // named parameters.
    handlers[kEnableGlow] = labelSetter<&engine::Label::enableGlow, strToColor4B>;
    handlers[kDisableGlow] = disable<engine::LabelEffect::GLOW>;
}

}  // namespace xmlLoader
