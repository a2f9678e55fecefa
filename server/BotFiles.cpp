/*
 * Reads a folder of bot scripts into a map kept in name order and serves them from memory. The
 * loader turns entries away by name, type and size, then has the text checked as a script, and
 * stores what passes under its name without the suffix. Lookups see only that map, so loading has
 * to come first. Requests without a name share one turn counter.
 */
#include "server/BotFiles.h"

#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "server/FieldCheck.h"
#include "server/Log.h"

namespace duel
{
namespace
{
constexpr std::string_view kSuffix = ".json";

// The length goes along with the pointer, so a string with a zero byte inside reaches check whole
// instead of being cut there.
bool hasString(const rapidjson::Value& action, const char* key, bool (*check)(std::string_view))
{
    auto it = action.FindMember(key);
    return it != action.MemberEnd() && it->value.IsString() &&
           check({it->value.GetString(), it->value.GetStringLength()});
}

// A number written as 3.0 is a double to rapidjson and fails here, as do negative values and
// values beyond the int64 range.
bool hasCount(const rapidjson::Value& action, const char* key)
{
    auto it = action.FindMember(key);
    return it != action.MemberEnd() && it->value.IsInt64() && it->value.GetInt64() >= 0;
}

// Members not asked about are ignored. A kind that matches no branch is refused, so a new kind has
// to be added here before a script can use it.
bool isAction(const rapidjson::Value& action)
{
    if (!action.IsObject() || !action.HasMember("action") || !action["action"].IsString())
        return false;
    auto time = action.FindMember("time");
    if (time == action.MemberEnd() || !time->value.IsNumber() || time->value.GetDouble() < 0)
        return false;
    std::string_view kind(action["action"].GetString(), action["action"].GetStringLength());
    if (kind == "build_tower")
        return hasString(action, "tower", FieldCheck::isUnitName) && hasCount(action, "place_index") &&
               hasCount(action, "tower_id");
    if (kind == "upgrade_tower")
        return hasCount(action, "tower_id");
    if (kind == "create_hero")
        return hasCount(action, "index") && hasString(action, "pos", FieldCheck::isPoint);
    if (kind == "move_hero")
        return hasString(action, "hero", FieldCheck::isUnitName) &&
               hasString(action, "pos", FieldCheck::isPoint);
    if (kind == "skill" || kind == "bonusitem")
        return hasString(action, "name", FieldCheck::isUnitName) &&
               hasString(action, "pos", FieldCheck::isPoint);
    return false;
}

// The result views the caller's characters and must not outlive them. "a.json" gives "a", while a
// bare ".json" comes back unchanged, since the suffix is cut only when something is left before
// it.
std::string_view stem(std::string_view name)
{
    if (name.size() > kSuffix.size() && name.substr(name.size() - kSuffix.size()) == kSuffix)
        name.remove_suffix(kSuffix.size());
    return name;
}
}  // namespace

bool BotFiles::isScript(std::string_view text, std::string& problem)
{
    rapidjson::Document document;
    // The iterative parser keeps nesting off the call stack, so deeply nested text cannot exhaust
    // it; the encoding flag turns invalid UTF-8 into a parse error.
    document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(text.data(),
                                                                                           text.size());
    if (document.HasParseError() || !document.IsObject())
    {
        problem = "not a JSON object";
        return false;
    }
    const rapidjson::Document& read = document;
    auto actions = read.FindMember("actions");
    if (actions == read.MemberEnd() || !actions->value.IsArray())
    {
        problem = "no \"actions\" array";
        return false;
    }
    // An empty array passes. The index counts from 0, so a bad third entry is reported as "action
    // 2".
    for (rapidjson::SizeType i = 0; i < actions->value.Size(); ++i)
    {
        if (!isAction(actions->value[i]))
        {
            problem = "action " + std::to_string(i) + " is malformed";
            return false;
        }
    }
    return true;
}

size_t BotFiles::load(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error)
    {
        log("bots folder \"%s\" cannot be read: %s", folder.c_str(), error.message().c_str());
        return 0;
    }
    // This increment does not throw: on failure the iterator becomes the end one, and the loop
    // stops with the scripts taken so far.
    for (; it != fs::directory_iterator(); it.increment(error))
    {
        std::string file = it->path().filename().string();
        std::string_view name = stem(file);
        // symlink_status does not follow links, so a link is left out even when it points to a
        // regular file.
        bool regular = it->symlink_status(error).type() == fs::file_type::regular;
        if (name.size() == file.size() || !FieldCheck::isFileName(name) || !regular)
        {
            log("bots: \"%s\" left out: not a regular file named <a-z0-9_>.json", file.c_str());
            continue;
        }
        std::string problem;
        std::string text;
        // The size is checked before the content is read; a file of exactly kMaxFileBytes (262144)
        // still passes.
        uintmax_t size = fs::file_size(it->path(), error);
        std::ifstream in(it->path(), std::ios::binary);
        if (error || !in)
            problem = "cannot be read";
        else if (size > kMaxFileBytes)
            problem = "is too large";
        else
        {
            // The returned bool is not needed: isScript fills problem whenever it fails and leaves
            // it empty otherwise.
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            isScript(text, problem);
        }
        if (!problem.empty())
        {
            log("bots: \"%s\" left out: %s", file.c_str(), problem.c_str());
            continue;
        }
        // emplace keeps an entry that is already there, so a second load does not replace the text
        // of a known name.
        _scripts.emplace(std::string(name), std::move(text));
    }
    if (_scripts.empty())
        log("bots folder \"%s\" holds no bot script", folder.c_str());
    return _scripts.size();
}

const std::string* BotFiles::find(std::string_view name) const
{
    name = stem(name);
    if (!FieldCheck::isFileName(name))
        return nullptr;
    auto it = _scripts.find(name);
    return it == _scripts.end() ? nullptr : &it->second;
}

const std::string* BotFiles::next()
{
    if (_scripts.empty())
        return nullptr;
    // Turns follow name order: with three scripts, turns 0, 1, 2, 3 give the first, second, third
    // and first again.
    auto it = std::next(_scripts.begin(), static_cast<long>(_turn++ % _scripts.size()));
    return &it->second;
}

std::vector<std::string> BotFiles::names() const
{
    std::vector<std::string> names;
    for (const auto& [name, text] : _scripts)
        names.push_back(name);
    return names;
}
}  // namespace duel
