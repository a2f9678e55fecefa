/*
 * Turns the command line into options by looking each name up in two tables: flags, which take no
 * value, and valued options, each with a setter that parses, checks and stores its text. Rules
 * that involve several options are tested after the loop, when all of them are known. A new option
 * needs a table entry and a mention in the usage text.
 */
#include "tools/simulate/SimulatorOptions.h"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>

#include "game/replay/BattleRecord.h"

namespace
{

// Accepts a whole decimal number within the inclusive limits. "12x" fails because parsing stops at
// the x. Empty text needs its own test, since the end pointer then already stands on the
// terminator. A number too large for the type sets errno, which is why errno is cleared first. The
// output is written even when the answer is false.
bool toInt(const std::string& text, long long low, long long high, long long& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && errno == 0 && value >= low && value <= high;
}

// Checks only that the whole text is a number; a limit is up to the caller, as --max-seconds adds
// its own for values above zero.
bool toFloat(const std::string& text, float& value)
{
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return !text.empty() && *end == '\0';
}

using Setter = std::function<bool(SimulatorOptions&, const std::string&)>;

// Builds a setter for one integer field. The limits are captured by value, so the setter can
// outlive this call, and they are tested before the cast, so they must fit the field's type for
// the cast to keep the value.
template <class T>
Setter integer(T SimulatorOptions::*field, long long low, long long high)
{
    return [=](SimulatorOptions& options, const std::string& text) {
        long long value = 0;
        if (!toInt(text, low, high, value))
            return false;
        options.*field = static_cast<T>(value);
        return true;
    };
}

Setter text(std::string SimulatorOptions::*field)
{
    return [=](SimulatorOptions& options, const std::string& value) {
        options.*field = value;
        // An empty value is refused because an empty string in these fields means that the option
        // was not given.
        return !value.empty();
    };
}

const std::map<std::string, Setter>& valued()
{
    static const std::map<std::string, Setter> setters = {
        {"--level",
         [](SimulatorOptions& o, const std::string& t) {
             // Lets a replay tell an explicit --level 1 from the default of 1, which must not
             // clash with the record.
             o.levelGiven = true;
             return integer(&SimulatorOptions::level, 1, 9999)(o, t);
         }},
        {"--mode",
         [](SimulatorOptions& o, const std::string& t) {
             o.modeGiven = true;
             // Multiplayer is a GameMode value but not one the simulator plays, so it is refused
             // here like an unknown word.
             return gameModeFromWord(t, o.mode) && o.mode != GameMode::multiplayer;
         }},
        {"--seed", integer(&SimulatorOptions::firstSeed, 0, (1ll << 47))},
        {"--seeds", integer(&SimulatorOptions::seeds, 1, 1000000)},
        {"--jobs", integer(&SimulatorOptions::jobs, 1, 1024)},
        {"--lab", integer(&SimulatorOptions::lab, 1, 5)},
        {"--only", text(&SimulatorOptions::onlyTower)},
        {"--build-until", [](SimulatorOptions& o, const std::string& t) { return toFloat(t, o.buildUntil); }},
        {"--max-seconds",
         [](SimulatorOptions& o, const std::string& t) { return toFloat(t, o.maxSeconds) && o.maxSeconds > 0; }},
        {"--record", text(&SimulatorOptions::record)},
        {"--replay", text(&SimulatorOptions::replay)},
        {"--resources", text(&SimulatorOptions::resources)},
    };
    return setters;
}

const std::map<std::string, bool SimulatorOptions::*>& flags()
{
    static const std::map<std::string, bool SimulatorOptions::*> names = {
        {"--immortal", &SimulatorOptions::immortal},
        {"--json", &SimulatorOptions::json},
        {"--verbose", &SimulatorOptions::verbose},
    };
    return names;
}

}  // namespace

const char* SimulatorOptions::usage()
{
    return "usage: td_simulate [--level N] [--mode normal|hard|survival] [--seed S] [--seeds N] [--jobs J]\n"
           "                   [--immortal] [--json] [--lab 1-5] [--only TOWER] [--build-until SECONDS]\n"
           "                   [--max-seconds SECONDS] [--record FILE | --replay FILE] [--resources DIR]\n"
           "                   [--verbose]\n";
}

bool SimulatorOptions::parse(int argc, char** argv, SimulatorOptions& options, std::string& error)
{
    // Starts at 1 to skip the program name. When an option is repeated, the last value wins.
    for (int i = 1; i < argc; ++i)
    {
        const std::string name = argv[i];
        if (auto flag = flags().find(name); flag != flags().end())
        {
            options.*(flag->second) = true;
            continue;
        }
        auto setter = valued().find(name);
        if (setter == valued().end())
        {
            error = "unknown option \"" + name + "\"";
            return false;
        }
        if (i + 1 >= argc)
        {
            error = name + " needs a value";
            return false;
        }
        // Steps over the value, so the next pass starts at the following option. In "--seed 7
        // --json" the 7 is consumed here and never looked up as a name. Whatever follows the
        // option is taken as its value, even text that starts with dashes.
        const std::string value = argv[++i];
        if (!setter->second(options, value))
        {
            error = name == "--mode" ? "no mode is called \"" + value + "\" (normal, hard, survival)"
                                     : "\"" + value + "\" is not a valid value for " + name;
            return false;
        }
    }
    // Tested after the loop because the options may come in any order.
    if (!options.record.empty() && !options.replay.empty())
        error = "--record and --replay exclude each other";
    else if ((!options.record.empty() || !options.replay.empty()) && options.seeds != 1)
        error = "a record or a replay is one run: --seeds must be 1";
    // Success is read from the message, so the caller must pass an empty string.
    return error.empty();
}

AutoPlayerPolicy::Options SimulatorOptions::policy(int64_t seed) const
{
    AutoPlayerPolicy::Options options;
    // Takes the seed of the single run, not the first seed of the batch, so that every run's
    // policy gets its own.
    options.seed = seed;
    options.immortal = immortal;
    options.onlyTower = onlyTower;
    options.buildUntil = buildUntil;
    return options;
}
