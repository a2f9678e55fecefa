/*
 * Reads a file into a pugixml document and finds its root element, reporting a failure to the log
 * and to the caller.
 */
#include "ml/loadxml/XmlDocument.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace xmlLoader
{

bool loadDocument(pugi::xml_document& doc, const std::string& path)
{
    auto* files = engine::FileUtils::getInstance();
    // An empty path skips the search and is handled as a missing file.
    std::string full = path.empty() ? std::string() : files->fullPathForFilename(path);
    if (full.empty())
    {
        engine::log("cannot load xmlfile by path [%s]", path.c_str());
        return false;
    }
    std::string text = files->getStringFromFile(full);
    // load_buffer parses its own copy, so the document stays valid after `text` is gone.
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed)
    {
        engine::log("xml file [%s] is malformed: %s at offset %d", full.c_str(), parsed.description(),
                    static_cast<int>(parsed.offset));
        return false;
    }
    return true;
}

pugi::xml_node rootElement(const pugi::xml_document& doc)
{
    // Steps over what may stand before the root, such as comments or a declaration.
    for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_element)
            return node;
    return pugi::xml_node();
}

}  // namespace xmlLoader
