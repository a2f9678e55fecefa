#include "ml/loadxml/PropertyStep.h"

#include "ml/loadxml/xmlProperties.h"

namespace xmlLoader
{

PropertyStep::PropertyStep(const char* name, const char* value)
    : name(name), id(strToPropertyType(name)), value(value)
{
    const PropertyEntry* entry = propertyEntry(id);
    if (!entry)
        return;
    handler = entry->apply;
    inert = handler == ignoreProperty;
    // Values with macros are converted at each load, after their expansion.
    converted = entry->convert && !this->value.macros && entry->convert(this->value.raw, constant);
}

bool PropertyStep::apply(engine::Node* node, NodeExt* extension) const
{
    if (extension || value.macros)
    {
        std::string buffer;
        const PropertyValue text{value.expanded(buffer), value.raw, converted ? constant.bytes : nullptr};
        return applyAttribute(node, extension, id, name, handler, text);
    }
    // Without an extension only the handler takes the value.
    if (inert)
        return true;
    const PropertyOutcome outcome =
        handler ? handler(node, PropertyValue{value.raw, value.raw, converted ? constant.bytes : nullptr})
                : PropertyOutcome::unknown();
    if (!outcome.isHandled())
        reportProperty(node, id, name, outcome);
    return outcome.isHandled();
}

}  // namespace xmlLoader
