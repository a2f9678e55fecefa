#pragma once
// The XML property-list format: a <plist> element holding one value, where a value is <dict> (alternating
// <key> and value elements), <array>, <string>, <integer>, <real>, <true/> or <false/>. <date> and <data>
// are read as strings (the data keeps its base64 text without blanks).
#include <cstddef>
#include <string>

#include "engine/base/Value.h"

namespace engine
{

class PropertyList
{
public:
    // Reads a whole document into `root`. On a malformed document logs a line naming `source` and what
    // is wrong, leaves `root` null and returns false.
    static bool parse(const void* data, size_t size, const std::string& source, Value& root);
    // The document's top-level dictionary (or array); empty, with a log line, when it is not one.
    static ValueMap parseMap(const void* data, size_t size, const std::string& source);
    static ValueVector parseVector(const void* data, size_t size, const std::string& source);

    // The document text of a value. Floats are written as reals, so they read back as doubles; a null
    // value is written as an empty string.
    static std::string write(const Value& root);
};

}  // namespace engine
