// Properties of scroll menus and blurred layers.
#include "engine/node/Node.h"
#include "ml/Conversions.h"
#include "ml/LayerBlur.h"
#include "ml/loadxml/PropertyHandlers.h"
#include "ml/loadxml/xmlProperties.h"

namespace xmlLoader
{

namespace
{
using Outcome = PropertyOutcome;
using Value = PropertyValue;
}  // namespace

void addLayerProperties(PropertyHandlers& handlers)
{
    handlers[kUseBlur] = [](engine::Node* node, const Value& v)
    {
        return applyTo<LayerBlur>(node, "layerblur",
                                  [&](LayerBlur* layer) { layer->setIsUseBlur(strToBool(v.text)); });
    };
}

}  // namespace xmlLoader
