#pragma once
// UTF-8 text as code points and back. Decoding never fails: every ill-formed sequence (stray continuation
// bytes, truncated or overlong sequences, surrogates, values above U+10FFFF) becomes one U+FFFD per
// maximal ill-formed part, and decoding goes on with the next byte.
#include <string>
#include <string_view>

namespace engine
{

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u32string decodeUtf8(std::string_view text);
// Code points that are not Unicode scalar values are written as U+FFFD.
std::string encodeUtf8(std::u32string_view text);

}  // namespace engine
