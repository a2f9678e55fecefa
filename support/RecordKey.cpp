/*
 * Passes plain keys through and spells the others out in hexadecimal, byte by byte.
 */
#include "support/RecordKey.h"

namespace
{

const char kEncodedPrefix[] = "_x";

bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

bool isPlainName(const std::string& key)
{
    // Keys starting with "_x" are encoded too: a space becomes "_x20", so the key "_x20" itself
    // has to become "_x5f783230".
    if (key.empty() || !isNameStart(key[0]) || key.rfind(kEncodedPrefix, 0) == 0)
        return false;
    for (char c : key)
        if (!isNameChar(c))
            return false;
    return true;
}

}  // namespace

std::string recordElementName(const std::string& key)
{
    if (isPlainName(key))
        return key;
    static const char kHex[] = "0123456789abcdef";
    std::string name = kEncodedPrefix;
    // Unsigned, so that bytes above 0x7f give a digit index of 8 to 15, not a negative one.
    for (unsigned char c : key)
    {
        name += kHex[c >> 4];
        name += kHex[c & 0x0f];
    }
    return name;
}
