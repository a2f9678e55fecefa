#include "server/BoardStateCheck.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>

#include "server/FieldCheck.h"

namespace duel
{
namespace
{
enum class Kind
{
    count,    // a JSON integer
    real,     // any JSON number, finite
    name,     // a string admitted by the name list
    point,    // a string in point form
    skills,   // a string of numbers joined by ","
    objects,  // an array of objects (or nulls) of the element table
};

struct Member;

struct Table
{
    const Member* members;
    size_t size;
};

struct Member
{
    std::string_view key;
    Kind kind;
    double min = 0;
    double max = 0;
    bool required = true;
    Table elements = {nullptr, 0};
};

constexpr double kCount = 4294967295.0;
constexpr double kBig = 1e9;

constexpr Member kCreep[] = {
    {"name", Kind::name},
    {"id", Kind::count, 0, kCount},
    {"health", Kind::real, -kBig, kBig},
    {"rate", Kind::real, 0, 1000},
    {"rst", Kind::count, -1, 64},
    {"routeindex", Kind::count, 0, 1000},
    {"routesegment", Kind::count, 0, 100000},
    {"routesegmentpersent", Kind::real, -kBig, kBig},
};
constexpr Member kTower[] = {
    {"id", Kind::count, 0, kCount},
    {"name", Kind::name},
    {"pos", Kind::point},
    {"level", Kind::count, 0, 100},
};
constexpr Member kHero[] = {
    {"id", Kind::count, 0, kCount},
    {"name", Kind::name},
    {"pos", Kind::point},
    {"state", Kind::count, 0, 2},
    {"health", Kind::real, -kBig, kBig},
    {"level", Kind::count, 0, 1000},
    {"skills", Kind::skills, 0, 0, false},
};
constexpr Member kItem[] = {
    {"name", Kind::name},
    {"pos", Kind::point},
};

template <size_t N>
constexpr Table table(const Member (&members)[N])
{
    return {members, N};
}

constexpr Member kRoot[] = {
    {"id", Kind::count, 0, kCount},
    {"sessionid", Kind::count, 0, 1000000},
    {"health", Kind::count, 0, kBig},
    {"state", Kind::count, 0, 2},
    {"score", Kind::count, 0, kCount},
    {"gears", Kind::count, 0, kBig},
    {"creeps", Kind::objects, 0, 512, true, table(kCreep)},
    {"towers", Kind::objects, 0, 128, true, table(kTower)},
    {"heroes", Kind::objects, 0, 16, true, table(kHero)},
    {"bonusitems", Kind::objects, 0, 64, true, table(kItem)},
    {"activeskills", Kind::objects, 0, 64, true, table(kItem)},
};

// Where a value sits in the document; spelled out ("creeps[3].name") only for a refusal.
struct Path
{
    const Path* parent = nullptr;
    std::string_view key;  // a member, or empty for an array element
    int index = -1;

    std::string text() const
    {
        std::string out = parent ? parent->text() : std::string();
        if (index >= 0)
            return out + "[" + std::to_string(index) + "]";
        return (out.empty() ? out : out + ".") + std::string(key);
    }
};

class Checker
{
public:
    Checker(const NameList& names, std::string& problem) : _names(names), _problem(problem) {}

    bool object(const rapidjson::Value& value, Table table, const Path* where)
    {
        if (!value.IsObject())
            return fail(where, "is not an object");
        uint32_t seen = 0;  // the tables have fewer than 32 members
        for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it)
        {
            std::string_view key(it->name.GetString(), it->name.GetStringLength());
            Path path{where, key};
            size_t index = find(table, key);
            if (index == table.size)
                return fail(&path, "is not a board-state member");
            if (seen & (1u << index))
                return fail(&path, "appears twice");
            seen |= 1u << index;
            if (!member(it->value, table.members[index], &path))
                return false;
        }
        for (size_t i = 0; i < table.size; ++i)
        {
            Path path{where, table.members[i].key};
            if (table.members[i].required && !(seen & (1u << i)))
                return fail(&path, "is missing");
        }
        return true;
    }

private:
    static size_t find(Table table, std::string_view key)
    {
        for (size_t i = 0; i < table.size; ++i)
        {
            if (key == table.members[i].key)
                return i;
        }
        return table.size;
    }

    bool member(const rapidjson::Value& value, const Member& rule, const Path* where)
    {
        switch (rule.kind)
        {
            case Kind::count:
                if (!value.IsInt64() || value.GetInt64() < rule.min || value.GetInt64() > rule.max)
                    return fail(where, "is not a whole number in range");
                return true;
            case Kind::real:
                if (!value.IsNumber() || !std::isfinite(value.GetDouble()) || value.GetDouble() < rule.min ||
                    value.GetDouble() > rule.max)
                    return fail(where, "is not a number in range");
                return true;
            case Kind::name:
                if (!value.IsString() || !_names.admits({value.GetString(), value.GetStringLength()}))
                    return fail(where, "is not a known name");
                return true;
            case Kind::point:
                if (!value.IsString() || !FieldCheck::isPoint({value.GetString(), value.GetStringLength()}))
                    return fail(where, "is not a point");
                return true;
            case Kind::skills:
                if (!value.IsString() ||
                    !FieldCheck::isSkillList({value.GetString(), value.GetStringLength()}))
                    return fail(where, "is not a list of skill levels");
                return true;
            case Kind::objects:
                return array(value, rule, where);
        }
        return false;
    }

    bool array(const rapidjson::Value& value, const Member& rule, const Path* where)
    {
        if (!value.IsArray() || value.Size() > rule.max)
            return fail(where, "is not an array of bounded length");
        for (rapidjson::SizeType i = 0; i < value.Size(); ++i)
        {
            Path element{where, {}, static_cast<int>(i)};
            if (!value[i].IsNull() && !object(value[i], rule.elements, &element))
                return false;
        }
        return true;
    }

    bool fail(const Path* where, const char* what)
    {
        _problem = (where ? where->text() : std::string("game_data")) + " " + what;
        return false;
    }

    const NameList& _names;
    std::string& _problem;
};

// The deepest nesting of arrays and objects, strings skipped; board states nest three deep.
size_t nestingDepth(std::string_view text)
{
    size_t depth = 0;
    size_t deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        if (inString)
        {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
            deepest = std::max(deepest, ++depth);
        else if ((c == '}' || c == ']') && depth > 0)
            --depth;
    }
    return deepest;
}
}  // namespace

std::optional<BoardSnapshot> BoardStateCheck::check(std::string_view text, std::string& problem) const
{
    if (text.size() > kMaxTextBytes)
    {
        problem = "game_data is too long";
        return std::nullopt;
    }
    // The depth is bounded before parsing, so the parser's recursion is too.
    if (nestingDepth(text) > kMaxDepth)
    {
        problem = "game_data is nested too deeply";
        return std::nullopt;
    }
    // Parsed in place in a copy of its own, which ends at its first NUL: a text with one inside is refused.
    if (text.find('\0') != std::string_view::npos)
    {
        problem = "game_data is not JSON";
        return std::nullopt;
    }
    // The packaged parser's full-precision path reads out of bounds on very long numbers; no board
    // number has more than a few dozen digits.
    size_t digits = 0;
    for (char c : text)
    {
        digits = (c >= '0' && c <= '9') ? digits + 1 : 0;
        if (digits > 64)
        {
            problem = "game_data has a number of more than 64 digits";
            return std::nullopt;
        }
    }
    std::string own(text);
    rapidjson::Document document;
    // Full precision: the relayed text, checked again, reads the same numbers and is written the same.
    // (Every string the checks admit is ASCII, so invalid UTF-8 never gets through either.)
    constexpr unsigned kFlags = rapidjson::kParseFullPrecisionFlag;
    document.ParseInsitu<kFlags>(own.data());
    if (document.HasParseError())
    {
        problem = "game_data is not JSON";
        return std::nullopt;
    }
    Checker checker(_names, problem);
    if (!checker.object(document, table(kRoot), nullptr))
        return std::nullopt;

    BoardSnapshot snapshot;
    snapshot.sequence = document["id"].GetInt64();
    snapshot.session = document["sessionid"].GetInt64();
    snapshot.health = document["health"].GetInt64();
    snapshot.score = document["score"].GetInt64();
    snapshot.state = document["state"].GetInt();
    // A compact text (as the game writes it) is relayed as sent, its numbers to the last digit; any other
    // is written compactly from the checked document. No allowed string holds white space.
    if (text.find_first_of(" \t\r\n") == std::string_view::npos)
    {
        snapshot.text.assign(text);
        return snapshot;
    }
    rapidjson::StringBuffer buffer(nullptr, text.size() + 64);
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    snapshot.text.assign(buffer.GetString(), buffer.GetSize());
    return snapshot;
}
}  // namespace duel
