#pragma once
// The parameters of the skills the player fires ("ini/skills.xml"): how far from a road a skill may be
// placed, and per skill unit and skill level the number of units made, the cool-down and the lifetime.
#include <map>
#include <string>
#include <vector>

class SkillParams
{
public:
    // One entry per skill level, level 0 first.
    struct Params
    {
        std::vector<unsigned> count;
        std::vector<float> cooldown;
        std::vector<float> lifetime;
    };

    // The most units one use of a skill may make.
    static constexpr unsigned kMaxCount = 50;

    // Replaces what is held by the file's content. A missing file leaves no skills; values out of range
    // are logged and clamped (count 1 to kMaxCount, times and distance not below 0).
    void load(const std::string& file = "ini/skills.xml");

    bool has(const std::string& name) const { return params.count(name) > 0; }
    // The value at the skill level (as a unit file's "unitskilllevel" gives it); a level below 0 takes the
    // first, one past the skill's last the last (both logged once). An unknown skill, or one without
    // levels, gives the fallback.
    unsigned getCount(const std::string& name, int level, unsigned fallback) const;
    float getCooldown(const std::string& name, int level, float fallback) const;
    float getLifetime(const std::string& name, int level, float fallback) const;

    // The greatest distance from a road at which a skill may be placed.
    float distanceToRoad = 0;
    std::map<std::string, Params> params;

private:
    template <class T>
    T atLevel(const std::string& name, const std::vector<T> Params::*list, int level, T fallback) const;

    std::string _file;
};
