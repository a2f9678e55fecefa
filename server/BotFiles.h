#pragma once
// The bot scripts served under "bots": every "<name>.json" of the bots folder whose name is of the allowed
// form and whose content is a valid script, read once at start. Requests pick among these by name; no
// request text ever becomes part of a path.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace duel
{
class BotFiles
{
public:
    static constexpr size_t kMaxFileBytes = 256 * 1024;

    // Reads the folder; returns how many scripts were taken (each file left out is logged).
    size_t load(const std::string& folder);
    // The script of that name (with or without ".json"), or null.
    const std::string* find(std::string_view name) const;
    // A script for a request without a name: the scripts take turns. Null when there are none.
    const std::string* next();
    std::vector<std::string> names() const;

    // Whether a text is a bot script: an object whose "actions" array holds actions of known kinds.
    static bool isScript(std::string_view text, std::string& problem);

private:
    std::map<std::string, std::string, std::less<>> _scripts;
    size_t _turn = 0;
};
}  // namespace duel
