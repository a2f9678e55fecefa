#pragma once
// Every XML document of the game is read through the engine's file access, by this one function.
#include <string>

#include <pugixml.hpp>

namespace xmlLoader
{
// Parses the file at `path` (looked up through the search paths). A missing file logs
// "cannot load xmlfile by path [%s]"; a malformed one logs where it breaks. False in both cases.
bool loadDocument(pugi::xml_document& doc, const std::string& path);
// The first element of the document, or a null node.
pugi::xml_node rootElement(const pugi::xml_document& doc);
}  // namespace xmlLoader
