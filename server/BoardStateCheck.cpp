#include "server/BoardStateCheck.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <vector>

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
    const char* key;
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

class Checker
{
public:
    Checker(const NameList& names, std::string& problem) : _names(names), _problem(problem) {}

    bool object(const rapidjson::Value& value, Table table, const std::string& where)
    {
        if (!value.IsObject())
            return fail(where.empty() ? "game_data" : where.substr(0, where.size() - 1), "is not an object");
        std::vector<bool> seen(table.size, false);
        for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it)
        {
            std::string key(it->name.GetString(), it->name.GetStringLength());
            size_t index = find(table, key);
            if (index == table.size)
                return fail(where + key, "is not a board-state member");
            if (seen[index])
                return fail(where + key, "appears twice");
            seen[index] = true;
            if (!member(it->value, table.members[index], where + key))
                return false;
        }
        for (size_t i = 0; i < table.size; ++i)
        {
            if (table.members[i].required && !seen[i])
                return fail(where + table.members[i].key, "is missing");
        }
        return true;
    }

private:
    static size_t find(Table table, const std::string& key)
    {
        for (size_t i = 0; i < table.size; ++i)
        {
            if (key == table.members[i].key)
                return i;
        }
        return table.size;
    }

    bool member(const rapidjson::Value& value, const Member& rule, const std::string& where)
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

    bool array(const rapidjson::Value& value, const Member& rule, const std::string& where)
    {
        if (!value.IsArray() || value.Size() > rule.max)
            return fail(where, "is not an array of bounded length");
        for (rapidjson::SizeType i = 0; i < value.Size(); ++i)
        {
            if (!value[i].IsNull() &&
                !object(value[i], rule.elements, where + "[" + std::to_string(i) + "]."))
                return false;
        }
        return true;
    }

    bool fail(const std::string& where, const char* what)
    {
        _problem = where + " " + what;
        return false;
    }

    const NameList& _names;
    std::string& _problem;
};
}  // namespace

std::optional<BoardSnapshot> BoardStateCheck::check(std::string_view text, std::string& problem) const
{
    if (text.size() > kMaxTextBytes)
    {
        problem = "game_data is too long";
        return std::nullopt;
    }
    rapidjson::Document document;
    // Full precision: the relayed text, checked again, reads the same numbers and is written the same.
    constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag |
                                rapidjson::kParseFullPrecisionFlag;
    document.Parse<kFlags>(text.data(), text.size());
    if (document.HasParseError())
    {
        problem = "game_data is not JSON";
        return std::nullopt;
    }
    Checker checker(_names, problem);
    if (!checker.object(document, table(kRoot), ""))
        return std::nullopt;

    BoardSnapshot snapshot;
    snapshot.sequence = document["id"].GetInt64();
    snapshot.session = document["sessionid"].GetInt64();
    snapshot.health = document["health"].GetInt64();
    snapshot.score = document["score"].GetInt64();
    snapshot.state = document["state"].GetInt();
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    snapshot.text.assign(buffer.GetString(), buffer.GetSize());
    return snapshot;
}
}  // namespace duel
