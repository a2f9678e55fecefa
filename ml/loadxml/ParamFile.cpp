/*
 * Turns the direct children of one XML element into named parameters; the path overload loads the
 * document and hands over its root.
 */
#include "ml/loadxml/ParamFile.h"

#include "ml/ParamCollection.h"
#include "ml/loadxml/Macros.h"
#include "ml/loadxml/XmlDocument.h"

namespace xmlLoader
{

void load_paramcollection(ParamCollection& collection, const pugi::xml_node& element)
{
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
    {
        // Skips comments and loose text between the elements.
        if (child.type() != pugi::node_element)
            continue;
        std::string name = child.attribute("name").as_string();
        if (name.empty())
            name = child.name();
        std::string value = child.attribute("value").as_string();
        // An empty "value" attribute counts as absent, so the element's text is used.
        if (value.empty())
            value = child.text().get();
        // Only the value is expanded; the name is used as written.
        collection[name] = macros::parse(value);
    }
}

void load_paramcollection(ParamCollection& collection, const std::string& path)
{
    pugi::xml_document doc;
    if (!loadDocument(doc, path))
        return;
    load_paramcollection(collection, rootElement(doc));
}

}  // namespace xmlLoader
