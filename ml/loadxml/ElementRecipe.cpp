/*
 * Reads an XML element once into a structure that can be applied many times without scanning the
 * attributes again. The constructor sorts attributes into steering fields and properties, then
 * reads child elements through entry and listEntry, which construct further recipes for nested
 * nodes. defineMacroList and makerOfType are called later and reuse what was prepared here.
 */
#include "ml/loadxml/ElementRecipe.h"

#include <cstring>
#include <unordered_set>

#include "ml/ParamCollection.h"
#include "ml/loadxml/Macros.h"

namespace xmlLoader
{

namespace
{

// Reading a description recurses per nesting level. The loader applies far fewer levels and reports
// deeper ones itself, so a file nesting deeper has its deeper elements left unread.
constexpr int kMaxDepth = 200;

// Attributes that steer the loading and are no properties.
bool isLoadingAttribute(const char* name)
{
    // The first-character test avoids a strcmp call for names that cannot match.
    return (name[0] == 'm' && std::strcmp(name, "macroses") == 0) ||
           (name[0] == 't' && std::strcmp(name, "template") == 0);
}

void take(RecipeText& slot, bool& found, const pugi::xml_attribute& attribute)
{
    // The first of several attributes with the same name wins; later ones leave the slot
    // untouched.
    if (found)
        return;
    found = true;
    slot = RecipeText(attribute.value());
}

struct TaggedKind
{
    const char* tag;
    ElementRecipe::Kind kind;
};

constexpr TaggedKind kKinds[] = {
    {"children", ElementRecipe::Kind::children},
    {"items", ElementRecipe::Kind::items},
    {"children_nonscissor", ElementRecipe::Kind::nonscissorChildren},
    {"macroses", ElementRecipe::Kind::macros},
    {"actions", ElementRecipe::Kind::actions},
    {"events", ElementRecipe::Kind::events},
};

ElementRecipe::Kind kindOf(const char* tag)
{
    for (const TaggedKind& known : kKinds)
        if (std::strcmp(tag, known.tag) == 0)
            return known.kind;
    // An unlisted tag is no error here: its entry keeps the element under the kind "other".
    return ElementRecipe::Kind::other;
}

// True only if each node has a plain, unique name and no path. Names "a" and "b" pass, "a" and "a"
// do not, and an empty list passes. A name with macros fails because its final text is not known
// yet.
bool haveDistinctNames(const std::vector<ElementRecipe>& nodes)
{
    std::unordered_set<std::string> seen;
    for (const ElementRecipe& node : nodes)
        if (node.name.empty() || node.name.macros || !node.path().empty() || !seen.insert(node.name.raw).second)
            return false;
    return true;
}

}  // namespace

ElementRecipe::ElementRecipe(const pugi::xml_node& element, bool steeringOnly, int depth) : element(element)
{
    // One flag per steering attribute: type, name, path, template, macroses. A flag is needed
    // because an attribute that is present but empty must still block a later duplicate.
    bool seen[5] = {};
    pugi::xml_attribute macroses;
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute())
    {
        const char* attribute = a.name();
        if (std::strcmp(attribute, "type") == 0)
            take(type, seen[0], a);
        else if (std::strcmp(attribute, "name") == 0)
            take(name, seen[1], a);
        else if (std::strcmp(attribute, "path") == 0)
            take(rareOnes().path, seen[2], a);
        else if (std::strcmp(attribute, "template") == 0)
            take(rareOnes().templateFile, seen[3], a);
        else if (!seen[4] && std::strcmp(attribute, "macroses") == 0)
        {
            seen[4] = true;
            macroses = a;
        }
        // Type, name and path are kept as properties too; only macroses and template are left out.
        // For type="x" name="y" template="t" the properties are type and name.
        if (!steeringOnly && !isLoadingAttribute(attribute))
        {
            // Both vectors grow together, so an index means the same attribute in each.
            properties.emplace_back(attribute, a.value());
            propertyNames.push_back(attribute);
        }
    }
    if (macroses)
    {
        Rare& list = rareOnes();
        list.hasMacroList = true;
        list.macroList = RecipeText(macroses.value());
        // A list without macros is the same at each use, so it is split into pairs once. One with
        // macros is left as text for defineMacroList.
        if (!list.macroList.macros)
            for (const auto& pair : ParamCollection(list.macroList.raw))
                list.macroPairs.push_back(pair);
    }
    // A steering-only recipe has neither properties nor entries.
    if (steeringOnly)
        return;
    // An element at depth 200 keeps its own attributes but gets no entries, which ends the
    // recursion.
    if (depth >= kMaxDepth)
        return;
    // Text and comments between the elements are skipped; the entries keep document order.
    for (pugi::xml_node child : element.children())
        if (child.type() == pugi::node_element)
            entries.push_back(entry(child, depth));
}

ElementRecipe::Entry ElementRecipe::entry(const pugi::xml_node& element, int depth)
{
    const Kind kind = kindOf(element.name());
    // Only these three kinds hold node descriptions to read ahead. Other kinds keep just the
    // element handle, so the document must outlive the recipe.
    if (kind == Kind::children || kind == Kind::nonscissorChildren || kind == Kind::items)
        return listEntry(kind, element, kind == Kind::items, depth);
    Entry read;
    read.kind = kind;
    read.element = element;
    return read;
}

ElementRecipe::Entry ElementRecipe::listEntry(Kind kind, const pugi::xml_node& element, bool anyTag,
                                              int depth)
{
    Entry read;
    read.kind = kind;
    read.element = element;
    // An "items" list takes child elements of any tag, while the two children lists take only
    // "node" and pass over the rest.
    if (anyTag)
    {
        for (pugi::xml_node description : element.children())
            if (description.type() == pugi::node_element)
                read.nodes.emplace_back(description, false, depth + 1);
    }
    else
    {
        for (pugi::xml_node description : element.children("node"))
            read.nodes.emplace_back(description, false, depth + 1);
    }
    // Computed after the list is complete, since one later duplicate changes the answer for all of
    // it.
    read.distinctNames = haveDistinctNames(read.nodes);
    return read;
}

const RecipeText ElementRecipe::kNoText;

ElementRecipe::Rare& ElementRecipe::rareOnes()
{
    // Allocated on first use, so an element without path, template or macroses carries only an
    // empty pointer.
    if (!rare)
        rare = std::make_unique<Rare>();
    return *rare;
}

void ElementRecipe::defineMacroList() const
{
    // Needs rare to be set, which the constructor does when there is a macroses attribute. Pairs
    // are set in list order.
    if (!rare->macroList.macros)
    {
        for (const auto& [key, value] : rare->macroPairs)
            macros::set(key, value);
        return;
    }
    // Split anew at each call, because this text was not prepared in advance.
    for (const auto& [key, value] : ParamCollection(rare->macroList.raw))
        macros::set(key, value);
}

Factory::IObject* ElementRecipe::makerOfType() const
{
    const Factory& factory = Factory::shared();
    // The looked-up builder is reused until the factory's booking count changes, so a builder
    // registered or replaced later is picked up. The returned pointer comes from the maker member,
    // which the next lookup overwrites.
    if (makerBookings != Factory::bookings())
    {
        maker = factory.builder(type.raw);
        makerBookings = Factory::bookings();
    }
    return maker.ptr();
}

}  // namespace xmlLoader
