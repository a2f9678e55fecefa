/*
 * Converts between the one-line text and the map. parse cuts the text at commas and each item at
 * its first colon, then hands the pair to set, which expands macros before storing. string walks
 * the map in key order and writes the items back. Swapping commas inside values for another byte
 * keeps them from being read as the end of an item.
 */
#include "ml/ParamCollection.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "ml/loadxml/Macros.h"

static const char kItemSeparator = ',';
static const char kKeySeparator = ':';
static const char kEscapedComma = '\x01';

ParamCollection::ParamCollection(const std::string& text)
{
    parse(text);
}

void ParamCollection::parse(const std::string& text)
{
    size_t start = 0;
    // For "a:1,b:x:y,c" start takes the values 0, 4 and 10, then 12, which is past the size of 11
    // and ends the loop. When no comma is left, min turns npos into the end of the text.
    while (start <= text.size())
    {
        size_t end = std::min(text.find(kItemSeparator, start), text.size());
        const std::string item = text.substr(start, end - start);
        start = end + 1;
        size_t colon = item.find(kKeySeparator);
        std::string key = item.substr(0, colon);
        // An item without a key, as in "a:1,,b:2" or an empty text, stores nothing.
        if (key.empty())
            continue;
        std::string value = colon == std::string::npos ? std::string() : item.substr(colon + 1);
        // Commas are restored before set, so macro expansion already sees the real value.
        std::replace(value.begin(), value.end(), kEscapedComma, kItemSeparator);
        set(key, value, true);
    }
}

std::string ParamCollection::string() const
{
    std::string text;
    for (const auto& [key, value] : *this)
    {
        if (!text.empty())
            text += kItemSeparator;
        text += key;
        // An empty value is written as the bare key, without a colon; parse reads that back as an
        // empty value.
        if (value.empty())
            continue;
        std::string escaped = value;
        std::replace(escaped.begin(), escaped.end(), kItemSeparator, kEscapedComma);
        text += kKeySeparator;
        text += escaped;
    }
    return text;
}

std::string ParamCollection::get(const std::string& key, const std::string& defaultValue) const
{
    auto it = find(key);
    return it == end() ? defaultValue : it->second;
}

void ParamCollection::set(const std::string& key, const std::string& value, bool replace)
{
    std::string expanded = xmlLoader::macros::parse(value);
    // emplace gets a copy of the text, so it is still there to be moved into an existing entry
    // below.
    auto [it, inserted] = emplace(key, expanded);
    if (!inserted && replace)
        it->second = std::move(expanded);
}

bool ParamCollection::isExist(const std::string& key) const
{
    return count(key) > 0;
}

void ParamCollection::tolog() const
{
    engine::log("ParamCollection::tolog begin:");
    for (const auto& [key, value] : *this)
        engine::log("%s=[%s]", key.c_str(), value.c_str());
    engine::log("ParamCollection::tolog end:");
}
