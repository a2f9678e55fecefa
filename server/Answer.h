#pragma once
// Builds the JSON object of one answer: {"result": ..., members...}. Strings are escaped by the writer.
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace duel
{
class Answer
{
public:
    // Starts the object with its "result" member.
    explicit Answer(std::string_view result);

    Answer& number(std::string_view key, int64_t value);
    Answer& text(std::string_view key, std::string_view value);
    // Opens a nested object member / an array member / an object inside the open array.
    Answer& beginObject(std::string_view key);
    Answer& beginArray(std::string_view key);
    Answer& beginItem();
    Answer& endObject();
    Answer& endArray();
    // Closes the object and returns its text; the builder is spent.
    std::string finish();

    // A refusal the client understands: {"result":"error","error":code}.
    static std::string refusal(std::string_view code);

private:
    void key(std::string_view key);

    rapidjson::StringBuffer _buffer;
    rapidjson::Writer<rapidjson::StringBuffer> _writer;
};
}  // namespace duel
