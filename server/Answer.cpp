/*
 * Writes one JSON object straight into a buffer as the calls come in, so members appear in call
 * order. The constructor opens the outer object and finish() closes only that one, so the caller
 * must first close each nested object and array.
 */
#include "server/Answer.h"

namespace duel
{
Answer::Answer(std::string_view result) : _writer(_buffer)
{
    _writer.StartObject();
    text("result", result);
}

void Answer::key(std::string_view key)
{
    _writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
}

Answer& Answer::number(std::string_view name, int64_t value)
{
    key(name);
    _writer.Int64(value);
    return *this;
}

Answer& Answer::text(std::string_view name, std::string_view value)
{
    key(name);
    _writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    return *this;
}

Answer& Answer::beginObject(std::string_view name)
{
    key(name);
    _writer.StartObject();
    return *this;
}

Answer& Answer::beginArray(std::string_view name)
{
    key(name);
    _writer.StartArray();
    return *this;
}

Answer& Answer::beginItem()
{
    // Has no key, so it belongs directly inside an array: beginArray("a").beginItem().number("n",
    // 1).endObject().endArray() adds "a":[{"n":1}].
    _writer.StartObject();
    return *this;
}

Answer& Answer::endObject()
{
    _writer.EndObject();
    return *this;
}

Answer& Answer::endArray()
{
    _writer.EndArray();
    return *this;
}

std::string Answer::finish()
{
    _writer.EndObject();
    return std::string(_buffer.GetString(), _buffer.GetSize());
}

std::string Answer::refusal(std::string_view code)
{
    return Answer("error").text("error", code).finish();
}
}  // namespace duel
