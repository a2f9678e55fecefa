/*
 * Specialises the text conversions for JSON documents.
 */
#include "ml/JsonConversions.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

template <>
rapidjson::Document strTo<rapidjson::Document>(const std::string& text)
{
    rapidjson::Document document;
    // The explicit size spares the parser from relying on a terminating zero.
    document.Parse(text.c_str(), text.size());
    return document;
}

template <>
std::string toStr<rapidjson::Document>(const rapidjson::Document& document)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    // Copies the text out, because the buffer dies with this call.
    return std::string(buffer.GetString(), buffer.GetSize());
}
