#pragma once
// Checks a board state ("game_data") before it is relayed: a JSON object of the known members only, each
// of its JSON type and within range, arrays of bounded length, names from the allow-list, points in the
// game's point form. A compact text is relayed as sent; any other is rewritten compactly from the checked
// document.
#include <optional>
#include <string>
#include <string_view>

#include "server/BoardSnapshot.h"
#include "server/NameList.h"

namespace duel
{
class BoardStateCheck
{
public:
    static constexpr size_t kMaxTextBytes = 128 * 1024;
    static constexpr size_t kMaxDepth = 8;

    explicit BoardStateCheck(const NameList& names) : _names(names) {}

    // The snapshot; or nothing, with `problem` telling which member is wrong.
    std::optional<BoardSnapshot> check(std::string_view text, std::string& problem) const;

private:
    const NameList& _names;
};
}  // namespace duel
