// Properties of menu items and sliders: images, callbacks, switches and sounds.
#include "engine/menu/MenuItem.h"
#include "engine/ui/Slider.h"
#include "ml/Conversions.h"
#include "ml/KnownCast.h"
#include "ml/MenuItem.h"
#include "ml/Slider.h"
#include "ml/loadxml/DirectoryStack.h"
#include "ml/loadxml/PropertyHandlers.h"
#include "ml/loadxml/xmlProperties.h"

namespace xmlLoader
{

namespace
{
using Outcome = PropertyOutcome;
using Value = PropertyValue;
// These texts go into the wrongKind outcomes and setter entries to name the node kinds a property
// applies to.
constexpr char kButtonKinds[] = "menuitem || slider";
constexpr char kMenuItemKind[] = "menuitem";
constexpr char kSliderKind[] = "slider";

using ItemImageSetter = void (mlMenuItem::*)(const std::string&);
using SliderImageSetter = void (mlSlider::*)(const std::string&);

// One state's image: of a menu item, or of a slider's ball.
template <ItemImageSetter itemSetter, SliderImageSetter sliderSetter>
Outcome setStateImage(engine::Node* node, const Value& v)
{
    // Both setters are template arguments, so each pair gives a separate function that can be
    // stored in the handler table like a handwritten one.
    if (auto* item = knownCast<mlMenuItem>(node))
        (item->*itemSetter)(v.text);
    else if (auto* slider = knownCast<mlSlider>(node))
        (slider->*sliderSetter)(v.text);
    else
        return Outcome::wrongKind(kButtonKinds);
    return Outcome::handled();
}

// The first callback the extensions being loaded know for the description, or none.
Outcome setCallback(engine::Node* node, const Value& v)
{
    // The description is resolved once, at this moment, so the extension that owns the callback
    // must be on the directory stack now. When none knows it, an empty callback is set and the
    // property still counts as handled.
    if (auto* slider = knownCast<mlSlider>(node))
        slider->setCallback(callbackByDescription(v.text));
    else if (auto* item = knownCast<engine::MenuItem>(node))
        item->setCallback(callbackByDescription(v.text));
    else
        return Outcome::wrongKind(kButtonKinds);
    return Outcome::handled();
}

// Works on the engine base classes, not only on the ml ones. Another node kind answers notHandled
// rather than wrongKind, so the property is not claimed for buttons alone.
Outcome setEnabled(engine::Node* node, const Value& v)
{
    const bool enabled = strToBool(v.text);
    if (auto* item = knownCast<engine::MenuItem>(node))
        item->setEnabled(enabled);
    else if (auto* slider = knownCast<engine::Slider>(node))
        slider->setEnabled(enabled);
    else
        return Outcome::notHandled();
    return Outcome::handled();
}
}  // namespace

// Fills the entries for the button properties; assigning through the index replaces a handler
// already stored under the same key.
void addButtonProperties(PropertyHandlers& handlers)
{
    handlers[kImageNormal] = setStateImage<&mlMenuItem::setImageNormal, &mlSlider::setSlidBallTextureNormal>;
    // The "selected" image of a menu item corresponds to the pressed ball of a slider, so one
    // property serves both.
    handlers[kImageSelected] =
        setStateImage<&mlMenuItem::setImageSelected, &mlSlider::setSlidBallTexturePressed>;
    handlers[kImageDisabled] =
        setStateImage<&mlMenuItem::setImageDisabled, &mlSlider::setSlidBallTextureDisabled>;
    handlers[kCallback] = setCallback;
    handlers[kEnabled] = setEnabled;
    // These entries apply to one class each: setterEntry gets the setter, the converter from the
    // attribute's text, and the kind name that goes with the class.
    handlers[kScaleEffect] = setterEntry<mlMenuItem, &mlMenuItem::useScaleEffect, strToBool, kMenuItemKind>;
    handlers[kSound] = setterEntry<mlMenuItem, &mlMenuItem::setSound, asText, kMenuItemKind>;
    handlers[kProgressImage] = setterEntry<mlSlider, &mlSlider::setProgressBarTexture, asText, kSliderKind>;
}

}  // namespace xmlLoader
