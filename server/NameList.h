#pragma once
// The unit, item and skill names the game knows, one per line in a text file. An empty list admits every
// name of the allowed form (see FieldCheck::isUnitName).
#include <set>
#include <string>
#include <string_view>

namespace duel
{
class NameList
{
public:
    // Reads the file; false (with a log line) when it cannot be read or holds a malformed name.
    bool load(const std::string& path);
    bool admits(std::string_view name) const;
    size_t size() const { return _names.size(); }

private:
    std::set<std::string, std::less<>> _names;
};
}  // namespace duel
