/*
 * Keeps macro values in one static map and expands references by recursive substitution. Values
 * are stored as written and looked up only during parse, so a changed macro shows in the next
 * expansion, even inside other macros. Temporal overwrites entries in that same map, so
 * overlapping instances must end in the reverse order of their creation.
 */
#include "ml/loadxml/Macros.h"

#include <algorithm>
#include <map>

#include "engine/base/Log.h"

namespace xmlLoader::macros
{

static const std::string kMarker = "##";

static std::map<std::string, std::string>& table()
{
    // Built on the first call, so it is ready even for static initialisers elsewhere.
    static std::map<std::string, std::string> macros;
    return macros;
}

void set(const std::string& name, const std::string& value)
{
    table()[name] = value;
}

std::string get(const std::string& name)
{
    auto it = table().find(name);
    return it == table().end() ? name : it->second;
}

bool isExist(const std::string& name)
{
    return table().count(name) > 0;
}

void erase(const std::string& name)
{
    table().erase(name);
}

void clear()
{
    table().clear();
}

// `expanding` holds the names whose values are being expanded, outermost first.
static std::string parse(std::string text, std::vector<std::string>& expanding)
{
    while (true)
    {
        size_t open = text.find(kMarker);
        if (open == std::string::npos)
            break;
        // An opening marker without a partner stays in the text as written.
        size_t close = text.find(kMarker, open + kMarker.size());
        if (close == std::string::npos)
            break;
        const std::string name = text.substr(open + kMarker.size(), close - open - kMarker.size());
        std::string value;
        // Only names in the current chain count, so "##a####a##" expands a twice. With a = "##b##"
        // and b = "##a##", "##a##" leads through b back to a and ends as "a".
        if (std::find(expanding.begin(), expanding.end(), name) != expanding.end())
        {
            engine::log("macros: macro [%s] refers to itself", name.c_str());
            value = name;
        }
        else
        {
            expanding.push_back(name);
            value = parse(get(name), expanding);
            expanding.pop_back();
        }
        text.replace(open, close + kMarker.size() - open, value);
    }
    return text;
}

std::string parse(const std::string& text)
{
    // Most values name no macro.
    if (text.find(kMarker) == std::string::npos)
        return text;
    std::vector<std::string> expanding;
    return parse(text, expanding);
}

Temporal::Temporal(const Pairs& macros)
{
    for (const auto& [name, value] : macros)
    {
        // The old value must be read before set replaces it; an empty optional marks a name that
        // was new.
        auto it = table().find(name);
        _previous.emplace_back(name, it == table().end() ? std::nullopt : std::optional(it->second));
        set(name, value);
    }
}

Temporal::~Temporal()
{
    // Backwards, so a name listed twice ends with the value it had before the first.
    for (auto it = _previous.rbegin(); it != _previous.rend(); ++it)
    {
        if (it->second)
            set(it->first, *it->second);
        else
            erase(it->first);
    }
}

}  // namespace xmlLoader::macros
