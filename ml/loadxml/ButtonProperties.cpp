// Properties of menu items and sliders: images, callbacks, switches and sounds.
#include "engine/menu/MenuItem.h"
#include "engine/ui/Slider.h"
#include "ml/Conversions.h"
#include "ml/loadxml/DirectoryStack.h"
#include "ml/loadxml/PropertyHandlers.h"
#include "ml/loadxml/xmlProperties.h"

namespace xmlLoader
{

namespace
{
using Outcome = PropertyOutcome;
using Value = PropertyValue;

Outcome setCallback(engine::Node* node, const Value& v)
{
    auto* item = dynamic_cast<engine::MenuItem*>(node);
    if (!item)
        return Outcome::wrongKind("menuitem || slider");
    item->setCallback(callbackByDescription(v.text));
    return Outcome::handled();
}

Outcome setEnabled(engine::Node* node, const Value& v)
{
    const bool enabled = strToBool(v.text);
    if (auto* item = dynamic_cast<engine::MenuItem*>(node))
        item->setEnabled(enabled);
    else if (auto* slider = dynamic_cast<engine::Slider*>(node))
        slider->setEnabled(enabled);
    else
        return Outcome::notHandled();
    return Outcome::handled();
}
}  // namespace

void addButtonProperties(PropertyHandlers& handlers)
{
    handlers[kCallback] = setCallback;
    handlers[kEnabled] = setEnabled;
}

}  // namespace xmlLoader
