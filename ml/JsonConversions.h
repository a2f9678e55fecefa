#pragma once
// JSON documents as text: parsed and written with RapidJSON.
#include <string>

#include <rapidjson/document.h>

#include "ml/Conversions.h"

// A document that fails to parse keeps RapidJSON's error state (HasParseError()).
template <>
rapidjson::Document strTo<rapidjson::Document>(const std::string& text);
// Compact: no whitespace.
template <>
std::string toStr<rapidjson::Document>(const rapidjson::Document& document);
