// Properties of scroll menus and blurred layers.
#include "ml/loadxml/PropertyHandlers.h"
#include "ml/loadxml/xmlProperties.h"

namespace xmlLoader
{

void addLayerProperties(PropertyHandlers& handlers) {}

}  // namespace xmlLoader
