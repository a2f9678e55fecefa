/*
 * Decides whether a single request value has exactly the accepted form; nothing is trimmed or
 * corrected. The yes/no checks hand a length range and a character test to one shared scan, and
 * number, points and skill lists add rules about where signs, dots and commas may stand. No state
 * is kept, so the checks can run in any order.
 */
#include "server/FieldCheck.h"

namespace duel
{
namespace
{
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isAlnum(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Both lengths are inclusive and count bytes. The length goes first, so an overlong text is
// refused without being scanned.
template <typename Allowed>
bool allOf(std::string_view text, size_t minLength, size_t maxLength, Allowed allowed)
{
    if (text.size() < minLength || text.size() > maxLength)
        return false;
    for (char c : text)
    {
        if (!allowed(c))
            return false;
    }
    return true;
}

// Digits with an optional sign and fraction, as the game's float text: "-12", "3.50".
bool isDecimal(std::string_view text)
{
    // A lone "-" leaves nothing here and fails the empty test below.
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    size_t dot = text.find('.');
    // Without a dot the count is npos, so the whole text is taken.
    std::string_view whole = text.substr(0, dot);
    if (whole.empty() || whole.size() > 6 || !allOf(whole, 1, 6, isDigit))
        return false;
    if (dot == std::string_view::npos)
        return true;
    // At least one digit must follow the dot: "3." fails, and so does "1.2.3", as its second dot
    // is no digit.
    return allOf(text.substr(dot + 1), 1, 6, isDigit);
}
}  // namespace

std::optional<int64_t> FieldCheck::number(std::string_view text, int64_t min, int64_t max)
{
    bool negative = !text.empty() && text.front() == '-';
    std::string_view digits = negative ? text.substr(1) : text;
    // Eighteen digits stay below the int64_t maximum of about 9.2e18, so neither the sum nor the
    // negation below can overflow.
    if (digits.empty() || digits.size() > 18 || !allOf(digits, 1, 18, isDigit))
        return std::nullopt;
    // One value has one spelling: "0" passes, "007" and "-0" do not.
    if (digits.size() > 1 && digits.front() == '0')
        return std::nullopt;
    if (negative && digits == "0")
        return std::nullopt;
    int64_t value = 0;
    // "305" builds up as 3, 30, 305.
    for (char c : digits)
        value = value * 10 + (c - '0');
    if (negative)
        value = -value;
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

bool FieldCheck::isClientId(std::string_view text)
{
    return allOf(text, 1, 128,
                 [](char c) { return isAlnum(c) || c == '.' || c == '_' || c == ':' || c == '-'; });
}

bool FieldCheck::isDeviceKey(std::string_view text)
{
    return allOf(text, 16, 128, [](char c) { return isAlnum(c) || c == '_' || c == '-'; });
}

bool FieldCheck::isToken(std::string_view text)
{
    return allOf(text, 64, 64, [](char c) { return isDigit(c) || (c >= 'a' && c <= 'f'); });
}

bool FieldCheck::isUnitName(std::string_view text)
{
    return allOf(text, 1, 48, [](char c) { return isAlnum(c) || c == '_' || c == '-'; });
}

bool FieldCheck::isPoint(std::string_view text)
{
    // The first 'x' splits the text; a second one would land in the right half and fail there as a
    // non-digit.
    size_t x = text.find('x');
    if (x == std::string_view::npos)
        return false;
    return isDecimal(text.substr(0, x)) && isDecimal(text.substr(x + 1));
}

bool FieldCheck::isFileName(std::string_view text)
{
    return allOf(text, 1, 32, [](char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || c == '_'; });
}

bool FieldCheck::isSkillList(std::string_view text)
{
    if (text.empty() || text.size() > 64 || text.front() == ',' || text.back() == ',')
        return false;
    // With the edge commas refused above, this leaves at least one digit in every item: "1,,2"
    // fails.
    if (text.find(",,") != std::string_view::npos)
        return false;
    return allOf(text, 1, 64, [](char c) { return isDigit(c) || c == ','; });
}
}  // namespace duel
