#pragma once
// One attribute of a description read once into a property: its id and handler looked up, its value
// converted where the conversion depends on the text alone. Applying it does what setPropertyOf does
// with the attribute as written. A step fills one cache line: a build walks every step of a screen.
#include <string>

#include "ml/loadxml/PropertyHandlers.h"

class NodeExt;

namespace xmlLoader
{

struct alignas(64) PropertyStep
{
    // Null when the table has no handler for the id.
    PropertyHandler handler = nullptr;
    int id = 0;
    // The value names macros: it is expanded at each load.
    bool macros : 1 = false;
    bool converted : 1 = false;
    // Sets nothing unless a node extension takes it.
    bool inert : 1 = false;
    // The converted value; for a value not converted, what the handler looked up for it (PropertyMemo).
    mutable PropertyConstant constant{};
    // As written.
    std::string value;

    PropertyStep(const char* name, const char* value);
    // True when handled; reported as setPropertyOf reports it otherwise. `name`: the attribute's, as
    // given to the constructor.
    bool apply(engine::Node* node, NodeExt* extension, const char* name) const;

private:
    PropertyValue valueOf(const std::string& text) const;
};

}  // namespace xmlLoader
