#pragma once
// The macro table: named texts that any XML value, action text or sound name refers to as
// "##" + name + "##". One table for the whole run.
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace xmlLoader::macros
{
void set(const std::string& name, const std::string& value);
// The value, or the name itself when there is no such macro.
std::string get(const std::string& name);
bool isExist(const std::string& name);
void erase(const std::string& name);
void clear();
// The text with every macro reference replaced by the macro's expanded value; a reference to an
// unknown name becomes the bare name. A macro that refers to itself, directly or through others, is
// logged and its inner reference left as the bare name.
std::string parse(const std::string& text);

// Defines macros for its lifetime: on destruction each name gets back the value it had before, and
// names that were new are erased.
class Temporal
{
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    explicit Temporal(const Pairs& macros);
    Temporal(std::initializer_list<std::pair<std::string, std::string>> macros) : Temporal(Pairs(macros)) {}
    ~Temporal();
    Temporal(const Temporal&) = delete;
    Temporal& operator=(const Temporal&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _previous;
};

}  // namespace xmlLoader::macros
