#pragma once
// Builds scene-graph nodes from XML descriptions. A description names the factory type of each node,
// sets its properties from attributes, nests children ("children"), reuses other files as templates
// ("template"), finds existing nodes instead of building them ("name", "path"), defines macros
// ("macroses") and gives node extensions their actions, events and other elements.
//
// `depth` is 0 for the outermost node of a load; only there does a node extension get onLoaded().
// Files are parsed once and kept (DescriptionCache); the loader never changes a description, except
// where load(node, element) and getorbuild_node say so for the caller's own elements.
#include <string>

#include <pugixml.hpp>

#include "ml/IntrusivePtr.h"
#include "ml/loadxml/DirectoryStack.h"
#include "ml/loadxml/Macros.h"
#include "ml/loadxml/ParamFile.h"
#include "ml/loadxml/xmlProperties.h"

namespace engine
{
class Node;
}

class EventBase;
class ScrollMenu;

namespace xmlLoader
{
struct ElementRecipe;

// A new node from the root element of the file; empty when the file is missing or builds nothing.
IntrusivePtr<engine::Node> load_node(const std::string& path, const std::string& type = "", int depth = 0);
// A new node from the element: a template's node with the element applied on top, else a node of the
// type (the given one, else the element's "type") with the element applied.
IntrusivePtr<engine::Node> load_node(const pugi::xml_node& element, const std::string& type = "",
                                     int depth = 0);
// The node from the file when it is a T, else empty.
template <class T>
IntrusivePtr<T> load_node(const std::string& path, const std::string& type = "", int depth = 0)
{
    IntrusivePtr<engine::Node> node = load_node(path, type, depth);
    return IntrusivePtr<T>(dynamic_cast<T*>(node.ptr()));
}

// Applies the root element of the file to the node.
void load(engine::Node* node, const std::string& path, int depth = 0);
// Applies the element to the node: its template first, then its attributes as properties, then its
// child elements. The element is left as it is.
void apply(engine::Node* node, const pugi::xml_node& element, int depth = 0);
// Applies a read description (cachedRecipe) as apply() applies its element.
void apply(engine::Node* node, const ElementRecipe& recipe, int depth = 0);
// Applies the element as apply() does, then removes its attributes, so applying the same element again
// sets nothing.
void load(engine::Node* node, const pugi::xml_node& element, int depth = 0);

// The child that a "node" element describes: found by "path" or "name" under parent, else built from
// its template or type; empty (logged) when there is none. Its "macroses" are defined and its template
// applied; both attributes are removed, so that load(child, element) does neither again.
IntrusivePtr<engine::Node> getorbuild_node(engine::Node* parent, const pugi::xml_node& element,
                                           int depth = 0);
// Applies every "node" child element of element to its child of parent; new children are added with
// their own z order.
void load_children(engine::Node* parent, const pugi::xml_node& element, int depth = 0);
// Every child element is an item (found by name, else pushed); then the items are aligned.
void load_scrollmenu_items(ScrollMenu* menu, const pugi::xml_node& element, int depth = 0);
// Like load_children; new children go outside the menu's clipping.
void load_nonscissor_children(ScrollMenu* menu, const pugi::xml_node& element, int depth = 0);

// A new event of the kind the element names: attributes (macro-expanded) become its parameters, child
// elements go to its loadXmlEntity. Empty when the kind is unknown.
IntrusivePtr<EventBase> load_event(const pugi::xml_node& element);

}  // namespace xmlLoader
