#pragma once
// Text forms of values as XML descriptions, configuration values and the player record write them.
// `strTo<T>` / `toStr<T>` pick the named conversion by type; numbers and points accept random ranges
// ("10..20": a fresh uniform draw on every conversion).
#include <cstdint>
#include <string>

#include "engine/base/Types.h"

// "yes" / "no".
std::string boolToStr(bool value);
// True exactly for "yes", "Yes", "true" and "True".
bool strToBool(const std::string& text);

std::string intToStr(int value);
// The leading decimal number ("12abc" is 12, "abc" and "" are 0); leading blanks and a sign are read.
int strToInt(const std::string& text);

// Two decimals.
std::string floatToStr(float value);
// Six decimals.
std::string floatToStr2(float value);
// A number, or "l..r": a uniform draw in [l, r) (written backwards, r..l draws in the same interval).
float strToFloat(const std::string& text);

// "12.00x-3.50".
std::string pointToStr(const engine::Point& point);
// "XxY" relative to the design resolution of the running view: the prefixes "frame:" (fractions of
// the design size), "right:", "top:", "righttop:", "halfbottom:", "halftop:", "lefthalf:" and
// "righthalf:" measure from the named edge, and a suffix "add:XxY" shifts the result.
engine::Point strToPoint(const std::string& text);
// True when the text uses one of those prefixes anywhere, so that its point depends on the design size.
bool isScreenRelative(const std::string& text);
std::string sizeToStr(const engine::Size& size);
// `strToPoint` read as width and height.
engine::Size strToSize(const std::string& text);
// origin "," size, e.g. "10x20,100x50".
std::string rectToStr(const engine::Rect& rect);
engine::Rect strToRect(const std::string& text);

// "rrggbb" in hexadecimal; "" and malformed text give white.
engine::Color3B strToColor3B(const std::string& text);
// "rrggbbaa" in hexadecimal; "" and malformed text give opaque white.
engine::Color4B strToColor4B(const std::string& text);

// "additive", "disable", "alphapremultiplied" or "alphanonpremultiplied"; anything else is "disable".
engine::BlendFunc strToBlendFunc(const std::string& text);
// The name of the blend function, "" when it has none.
std::string blendFuncToStr(const engine::BlendFunc& blend);

template <class T>
T strTo(const std::string& text);
template <class T>
std::string toStr(const T& value);

template <>
inline std::string strTo<std::string>(const std::string& text)
{
    return text;
}
template <>
inline bool strTo<bool>(const std::string& text)
{
    return strToBool(text);
}
template <>
inline int strTo<int>(const std::string& text)
{
    return strToInt(text);
}
template <>
inline unsigned int strTo<unsigned int>(const std::string& text)
{
    return static_cast<unsigned int>(strToInt(text));
}
// The whole range of the type (uint64_t is one of them); a negative text wraps around as in unsigned
// arithmetic.
template <>
unsigned long strTo<unsigned long>(const std::string& text);
template <>
unsigned long long strTo<unsigned long long>(const std::string& text);
template <>
inline float strTo<float>(const std::string& text)
{
    return strToFloat(text);
}
template <>
inline engine::Point strTo<engine::Point>(const std::string& text)
{
    return strToPoint(text);
}
template <>
inline engine::Size strTo<engine::Size>(const std::string& text)
{
    return strToSize(text);
}
template <>
inline engine::Rect strTo<engine::Rect>(const std::string& text)
{
    return strToRect(text);
}
template <>
inline engine::Color3B strTo<engine::Color3B>(const std::string& text)
{
    return strToColor3B(text);
}
template <>
inline engine::Color4B strTo<engine::Color4B>(const std::string& text)
{
    return strToColor4B(text);
}
template <>
inline engine::BlendFunc strTo<engine::BlendFunc>(const std::string& text)
{
    return strToBlendFunc(text);
}

template <>
inline std::string toStr<std::string>(const std::string& value)
{
    return value;
}
template <>
inline std::string toStr<bool>(const bool& value)
{
    return boolToStr(value);
}
template <>
inline std::string toStr<int>(const int& value)
{
    return intToStr(value);
}
// Written as a signed 32-bit number; `strTo<unsigned int>` reads it back to the same value.
template <>
inline std::string toStr<unsigned int>(const unsigned int& value)
{
    return intToStr(static_cast<int>(value));
}
// The full decimal value.
template <>
std::string toStr<unsigned long>(const unsigned long& value);
template <>
std::string toStr<unsigned long long>(const unsigned long long& value);
template <>
inline std::string toStr<float>(const float& value)
{
    return floatToStr(value);
}
template <>
inline std::string toStr<engine::Point>(const engine::Point& value)
{
    return pointToStr(value);
}
template <>
inline std::string toStr<engine::Size>(const engine::Size& value)
{
    return sizeToStr(value);
}
template <>
inline std::string toStr<engine::Rect>(const engine::Rect& value)
{
    return rectToStr(value);
}
template <>
inline std::string toStr<engine::BlendFunc>(const engine::BlendFunc& value)
{
    return blendFuncToStr(value);
}
