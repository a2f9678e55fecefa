#pragma once
// Strict checks of single request values: numbers with ranges and the allow-lists of names.
#include <cstdint>
#include <optional>
#include <string_view>

namespace duel
{
class FieldCheck
{
public:
    // Plain decimal: an optional '-', then digits without leading zeros; no spaces, '+' or fractions.
    static std::optional<int64_t> number(std::string_view text, int64_t min, int64_t max);
    // The platform's account id: 1..128 of [A-Za-z0-9._:-].
    static bool isClientId(std::string_view text);
    // The secret a device keeps for its account: 16..128 of [A-Za-z0-9_-].
    static bool isDeviceKey(std::string_view text);
    // A session token as issued by login: 64 lowercase hex digits.
    static bool isToken(std::string_view text);
    // A unit, item or skill name inside a board state: 1..48 of [A-Za-z0-9_-] (no dots, no slashes).
    static bool isUnitName(std::string_view text);
    // A point as the game writes it: a plain decimal, "x", a plain decimal, e.g. "12.00x-3.50".
    static bool isPoint(std::string_view text);
    // A bot script name: 1..32 of [a-z0-9_].
    static bool isFileName(std::string_view text);
    // Hero skill levels: decimal numbers joined by ",", at most 64 characters.
    static bool isSkillList(std::string_view text);
};
}  // namespace duel
