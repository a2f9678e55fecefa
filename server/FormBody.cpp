/*
 * Splits a form-encoded body at '&' and the first '=', checks each key, decodes each value and
 * stores the pair in a map. The first bad pair drops the whole form, so a caller never sees half
 * of one. Keys are matched as sent, without decoding.
 */
#include "server/FormBody.h"

namespace duel
{
namespace
{
constexpr size_t kMaxFields = 16;

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Each escape shrinks three characters to one, so the input's length is room enough. "%41" gives 4
// * 16 + 1 = 65, 'A'; a decoded value may hold any byte, even zero.
std::optional<std::string> decode(std::string_view text)
{
    std::string out(text.size(), '\0');
    char* to = out.data();
    for (size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        if (c == '+')
        {
            *to++ = ' ';
        }
        else if (c == '%')
        {
            // Both hex digits must still be inside the text: "%4" has size 2, and 0 + 2 >= 2
            // refuses it.
            if (i + 2 >= text.size())
                return std::nullopt;
            int high = hexValue(text[i + 1]);
            int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            *to++ = static_cast<char>(high * 16 + low);
            i += 2;
        }
        else
        {
            *to++ = c;
        }
    }
    out.resize(static_cast<size_t>(to - out.data()));
    return out;
}

bool isKey(std::string_view key)
{
    if (key.empty() || key.size() > 32)
        return false;
    for (char c : key)
    {
        if (!((c >= 'a' && c <= 'z') || c == '_'))
            return false;
    }
    return true;
}
}  // namespace

std::optional<FormBody> FormBody::parse(std::string_view body)
{
    FormBody form;
    while (!body.empty())
    {
        size_t amp = body.find('&');
        std::string_view pair = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
        // Refuses a trailing '&' as in "a=1&", which the loop would otherwise end on and accept.
        // An empty body is a valid form without fields.
        if (amp != std::string_view::npos && body.empty())
            return std::nullopt;
        size_t eq = pair.find('=');
        if (eq == std::string_view::npos || !isKey(pair.substr(0, eq)))
            return std::nullopt;
        std::optional<std::string> value = decode(pair.substr(eq + 1));
        // Tested before inserting, so the sixteenth field fits and a seventeenth fails.
        if (!value || form._fields.size() == kMaxFields)
            return std::nullopt;
        if (!form._fields.emplace(std::string(pair.substr(0, eq)), std::move(*value)).second)
            return std::nullopt;
    }
    return form;
}

// The pointer refers into this form and must not outlive it.
const std::string* FormBody::find(std::string_view key) const
{
    auto it = _fields.find(key);
    return it == _fields.end() ? nullptr : &it->second;
}
}  // namespace duel
