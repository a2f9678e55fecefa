#pragma once
// One attribute of a description read once into a property: its id and handler looked up, its value
// converted where the conversion depends on the text alone. Applying it does what setPropertyOf does
// with the attribute as written.
#include <string>

#include "ml/loadxml/PropertyHandlers.h"
#include "ml/loadxml/RecipeText.h"

class NodeExt;

namespace xmlLoader
{

struct PropertyStep
{
    std::string name;
    int id = 0;
    RecipeText value;
    // Null when the table has no handler for the id.
    PropertyHandler handler = nullptr;
    bool converted = false;
    // Sets nothing unless a node extension takes it.
    bool inert = false;
    PropertyConstant constant{};

    PropertyStep(const char* name, const char* value);
    // True when handled; reported as setPropertyOf reports it otherwise.
    bool apply(engine::Node* node, NodeExt* extension) const;
};

}  // namespace xmlLoader
