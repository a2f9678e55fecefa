#pragma once
// An action text split into its name and arguments: Name[argument,argument,…], the arguments
// separated by "," outside brackets, so an argument may be a nested action text or a bracketed group.
// Whitespace is removed and macros are expanded first.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace xmlLoader
{

class ActionDescription
{
public:
    explicit ActionDescription(const std::string& text);

    // The text as read: without whitespace, macros expanded.
    const std::string& text() const { return _text; }
    // Empty when the text has no "[".
    const std::string& name() const { return _name; }
    // At least one (empty) argument once there is a "[".
    size_t size() const { return _arguments.size(); }
    // The argument at `index`, or "" beyond the last one.
    const std::string& argument(size_t index) const;
    // The argument at `index` read as a float (an empty one reads as 0); a random range ("1..2") is
    // drawn anew at each call, any other number read once.
    float number(size_t index) const;
    int integer(size_t index) const;
    // The argument at `index` read as an action text in turn (once: kept with this description).
    const ActionDescription& nested(size_t index) const;

private:
    void split(const std::string& arguments);

    std::string _text;
    std::string _name;
    std::vector<std::string> _arguments;
    mutable std::vector<std::unique_ptr<const ActionDescription>> _nested;
    mutable std::vector<std::optional<float>> _numbers;
};

}  // namespace xmlLoader
