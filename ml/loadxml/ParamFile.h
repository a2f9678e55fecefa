#pragma once
// Parameter files: each child element gives a name (its "name" attribute, else its element name)
// and a value (its "value" attribute, else its text), macro-expanded on reading.
#include <string>

#include <pugixml.hpp>

class ParamCollection;

namespace xmlLoader
{
void load_paramcollection(ParamCollection& collection, const pugi::xml_node& element);
// The first element of the document at path; a missing document adds nothing.
void load_paramcollection(ParamCollection& collection, const std::string& path);
}  // namespace xmlLoader
