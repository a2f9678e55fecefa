#include "ml/loadxml/PropertyStep.h"

#include <new>

#include "ml/loadxml/Macros.h"
#include "ml/loadxml/xmlProperties.h"

namespace xmlLoader
{

static_assert(sizeof(PropertyMemo) <= sizeof(PropertyConstant));
static_assert(sizeof(PropertyStep) == 64);

PropertyStep::PropertyStep(const char* name, const char* value)
    : id(strToPropertyType(name)), value(value)
{
    macros = this->value.find("##") != std::string::npos;
    const PropertyEntry* entry = propertyEntry(id);
    if (!entry)
        return;
    handler = entry->apply;
    inert = handler == ignoreProperty;
    // Values with macros are converted at each load, after their expansion.
    converted = entry->convert && !macros && entry->convert(this->value, constant);
    if (!converted)
        ::new (static_cast<void*>(constant.bytes)) PropertyMemo();
}

PropertyValue PropertyStep::valueOf(const std::string& text) const
{
    // A value converted once needs no memo: the room of its constant serves as one otherwise.
    PropertyMemo* memo = converted || macros ? nullptr : std::launder(reinterpret_cast<PropertyMemo*>(constant.bytes));
    return PropertyValue{text, value, converted ? constant.bytes : nullptr, memo};
}

bool PropertyStep::apply(engine::Node* node, NodeExt* extension, const char* name) const
{
    if (extension || macros)
    {
        const std::string text = macros ? macros::parse(value) : std::string();
        return applyAttribute(node, extension, id, name, handler, valueOf(macros ? text : value));
    }
    // Without an extension only the handler takes the value.
    if (inert)
        return true;
    const PropertyOutcome outcome = handler ? handler(node, valueOf(value)) : PropertyOutcome::unknown();
    if (!outcome.isHandled())
        reportProperty(node, id, name, outcome);
    return outcome.isHandled();
}

}  // namespace xmlLoader
