/*
 * Cuts an action text at its outer brackets into a name and arguments, once, in the constructor.
 * The accessors work on the stored strings; plain numbers and nested descriptions are parsed at
 * first use and cached. The const accessors number and nested therefore change the object, and
 * threads sharing one need a lock.
 */
#include "ml/actions/ActionDescription.h"

#include <algorithm>

#include "ml/Conversions.h"
#include "ml/loadxml/Macros.h"

namespace xmlLoader
{

namespace
{
std::string withoutWhitespace(std::string text)
{
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    return text;
}

// The index of the "]" that closes the "[" at `open`, or npos.
size_t closingBracket(const std::string& text, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i)
    {
        if (text[i] == '[')
            ++depth;
        else if (text[i] == ']' && --depth == 0)
            return i;
    }
    return std::string::npos;
}
}  // namespace

ActionDescription::ActionDescription(const std::string& text) : _text(macros::parse(withoutWhitespace(text)))
{
    const size_t open = _text.find('[');
    if (open == std::string::npos)
        return;
    _name = _text.substr(0, open);
    size_t close = closingBracket(_text, open);
    // Without its "]" the arguments run to the end, less the last character.
    if (close == std::string::npos)
        close = std::max(open + 1, _text.size() - 1);
    split(_text.substr(open + 1, close - open - 1));
}

const std::string& ActionDescription::argument(size_t index) const
{
    static const std::string none;
    return index < _arguments.size() ? _arguments[index] : none;
}

float ActionDescription::number(size_t index) const
{
    const std::string& text = argument(index);
    if (text.find("..") != std::string::npos)
        return strToFloat(text);
    if (_numbers.size() <= index)
        _numbers.resize(index + 1);
    // The optional tells an argument not read yet from one that was read as 0.
    if (!_numbers[index])
        _numbers[index] = strToFloat(text);
    return *_numbers[index];
}

int ActionDescription::integer(size_t index) const
{
    return strToInt(argument(index));
}

const ActionDescription& ActionDescription::nested(size_t index) const
{
    if (_nested.size() <= index)
        _nested.resize(index + 1);
    // Held by pointer, so a reference returned earlier stays valid when the vector grows for a
    // higher index. It lives as long as this description.
    if (!_nested[index])
        _nested[index] = std::make_unique<const ActionDescription>(argument(index));
    return *_nested[index];
}

void ActionDescription::split(const std::string& arguments)
{
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        // Only commas at depth 0 separate. For "Move[1,2],Delay[3]" the comma inside Move is at
        // depth 1 and is passed over, which leaves two arguments.
        if (arguments[i] == '[')
            ++depth;
        else if (arguments[i] == ']')
            --depth;
        else if (arguments[i] == ',' && depth == 0)
        {
            _arguments.push_back(arguments.substr(start, i - start));
            start = i + 1;
        }
    }
    // The piece after the last comma is added even when empty: "1," gives "1" and "", unlike the
    // split functions for containers, which drop a trailing empty piece.
    _arguments.push_back(arguments.substr(start));
}

}  // namespace xmlLoader
