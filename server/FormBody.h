#pragma once
// A form-encoded request body ("key=value&key=value"), decoded strictly: malformed escapes, empty or
// repeated keys and keys outside [a-z_] make the whole body invalid.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace duel
{
class FormBody
{
public:
    // The fields of the body, or nothing when the body is not a well-formed form.
    static std::optional<FormBody> parse(std::string_view body);

    const std::string* find(std::string_view key) const;
    const std::map<std::string, std::string, std::less<>>& fields() const { return _fields; }

private:
    std::map<std::string, std::string, std::less<>> _fields;
};
}  // namespace duel
