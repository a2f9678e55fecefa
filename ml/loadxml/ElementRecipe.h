#pragma once
// A description element read once into what building from it takes: the attributes that steer the
// loading, its properties (PropertyStep) and its child elements sorted by what the loader does with
// them, "node" descriptions read in turn. What may differ from one load to the next stays as written:
// values naming macros are expanded at each load; images, captions, fonts, actions, templates and types
// are looked up at each load.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "ml/ObjectFactory.h"
#include "ml/loadxml/PropertyStep.h"
#include "ml/loadxml/RecipeText.h"

namespace xmlLoader
{

struct ElementRecipe
{
    enum class Kind
    {
        children,
        items,
        nonscissorChildren,
        macros,
        actions,
        events,
        // For the node extension's loadXmlEntity.
        other,
    };

    // A child element.
    struct Entry
    {
        Kind kind = Kind::other;
        pugi::xml_node element;
        // The descriptions of children, items and non-scissor children.
        std::vector<ElementRecipe> nodes;
        // Every description of `nodes` has a name of its own without macros and no path: a name among
        // them finds no child that an earlier one built.
        bool distinctNames = false;
    };

    // What few elements have, kept apart so that a build reads less for the others.
    struct Rare
    {
        RecipeText path, templateFile;
        // The "macroses" attribute: its pairs when they name no macros, else the list as written.
        bool hasMacroList = false;
        RecipeText macroList;
        std::vector<std::pair<std::string, std::string>> macroPairs;
    };

    pugi::xml_node element;
    // The first attribute of each name.
    RecipeText type, name;
    // Null when the element has no path, template or macro list.
    std::unique_ptr<Rare> rare;
    // Every attribute but "macroses" and "template", in order, and their names (in the document).
    std::vector<PropertyStep> properties;
    std::vector<const char*> propertyNames;
    std::vector<Entry> entries;
    // The factory's maker of `type` when it names no macro, as of Factory::bookings() `makerBookings`.
    mutable IntrusivePtr<Factory::IObject> maker;
    mutable uint64_t makerBookings = 0;

    // The whole element; only the steering attributes with `steeringOnly`.
    explicit ElementRecipe(const pugi::xml_node& element, bool steeringOnly = false, int depth = 0);
    // The child element read as an entry of the kind its name says.
    static Entry entry(const pugi::xml_node& element, int depth = 0);
    // An entry whose every element child (`anyTag`) or every "node" child is a description.
    static Entry listEntry(Kind kind, const pugi::xml_node& element, bool anyTag, int depth = 0);
    // The first "path" and "template" attributes (empty when none).
    const RecipeText& path() const { return rare ? rare->path : kNoText; }
    const RecipeText& templateFile() const { return rare ? rare->templateFile : kNoText; }
    // Defines the pairs of the "macroses" attribute.
    void defineMacros() const
    {
        if (rare && rare->hasMacroList)
            defineMacroList();
    }
    // The factory's maker of `type` (which names no macro), or null when the key is unknown.
    Factory::IObject* makerOfType() const;

private:
    static const RecipeText kNoText;
    Rare& rareOnes();
    void defineMacroList() const;
};

}  // namespace xmlLoader
