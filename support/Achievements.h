#pragma once
// Counters of named game events against the targets of "ini/achievements.xml"; the progress of each
// achievement is kept in the player record under the achievement's name.
#include <map>
#include <set>
#include <string>

#include "ml/Singlton.h"

class Achievements : public Singlton<Achievements>
{
public:
    struct Info
    {
        // The game event that advances the achievement.
        std::string event;
        int target = 0;
        int progress = 0;
        bool obtained() const { return target <= progress; }
    };

    // Reads the catalogue and each achievement's progress.
    void onCreate() override;

    // Adds count to every achievement of the event that is not obtained yet (written, not saved).
    void process(const std::string& event, int count = 1);
    // Adds every achievement name to the set.
    void fetch(std::set<std::string>& names) const;
    // An empty Info for an unknown name.
    Info info(const std::string& name) const;

private:
    std::map<std::string, Info> _infos;
};
