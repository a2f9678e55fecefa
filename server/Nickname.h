#pragma once
// Nicknames as other players see them: cleaned of markup, of the "##" macro markers and of invisible or
// control characters, with spaces collapsed and the length capped.
#include <string>
#include <string_view>

namespace duel
{
class Nickname
{
public:
    static constexpr size_t kMaxRawBytes = 256;
    static constexpr size_t kMaxLetters = 20;

    // The shown form of a nickname; empty when nothing presentable is left.
    static std::string clean(std::string_view raw);
};
}  // namespace duel
