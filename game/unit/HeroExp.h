#pragma once
// Every hero's experience, level, skill levels and ownership, kept in the player record, with the level
// table "ini/herolevels.xml" and the queue of heroes offered for a test drive. Hero names are "hero1" …
// "hero" + the configuration key "heroesCount".
#include <deque>
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "ml/Singlton.h"

class CatalogueReader;

class HeroExp : public Singlton<HeroExp>
{
public:
    // Skill levels per hero.
    static constexpr unsigned kSkillCount = 5;
    // The hero room raises a skill level up to this.
    static constexpr unsigned kMaxSkillLevel = 3;
    // The most experience a hero can have.
    static constexpr float kMaxExp = 10E+10;

    // Reads the table and the heroes' skill levels, then unlocks the heroes the passed levels earn.
    void onCreate() override;

    // The stored experience; a stored value outside 0 … kMaxExp is read clamped (logged).
    float getEXP(const std::string& name) const;
    // Stores the experience (saving the record is the caller's); with achievements, every level reached
    // below the last counts its "herolevel_" + N event once.
    void setEXP(const std::string& name, float exp, bool withAchievements);
    // The level with the progress into the next as fraction; callers truncate it for the level.
    float getLevel(float exp) const;
    unsigned getMaxLevel() const { return static_cast<unsigned>(_levelThresholds.size()); }
    // The experience of level k + 1; 0 past the table.
    float getHeroLevelExtValue(unsigned k) const;
    // The experience every hero of the squad gains for finishing the level; 0 past the table.
    float getExpOnLevelFinished(int levelIndex) const;
    // The gold price of the next level for a hero of this level; past the table the last price.
    float getCostLevelup(unsigned level) const;

    // The five skill levels (five zeros for an unknown hero).
    void skills(const std::string& name, std::vector<unsigned>& out) const;
    // Stores five skill levels.
    void setSkills(const std::string& name, const std::vector<unsigned>& levels);
    // The hero's level less its skill levels; 0 (logged) when the record holds more skill levels.
    unsigned skillPoints(const std::string& name) const;
    // Whether a skill belongs to a hero with these skill levels: it does without "unitskill"; otherwise
    // when the hero's skill level at that index equals "unitskilllevel". An index that is not a number
    // from 0 to 4 is logged (naming `source`) and the skill does not belong.
    static bool skillBelongs(const std::vector<unsigned>& levels, const std::string& unitSkill,
                             int unitSkillLevel, const std::string& source);

    bool isHeroAvailabled(const std::string& name) const;
    // Makes the hero the player's, counting "heroes_open" once.
    void heroBought(const std::string& name);
    // Makes every hero whose unlock level the passed levels reach the player's.
    void checkUnlockedHeroes();
    unsigned getLevelForUnlockHero(const std::string& name) const;
    unsigned getPriceForUnlockHero(const std::string& name) const;
    unsigned getNonPurchasableHeroesCount() const { return static_cast<unsigned>(_unlockLevels.size()); }

    // The hero offered next for a test drive; empty when none is left.
    std::string getHeroOnTestDrive() const;
    void popHeroOnTestDrive();
    int getCostResurrection() const { return _resurrectionCost; }

    // "hero" + (index + 1).
    static std::string heroName(unsigned index);

private:
    void readTable();
    void readHeroes(const CatalogueReader& reader, const pugi::xml_node& heroes);
    void readHero(const CatalogueReader& reader, const pugi::xml_node& hero);
    void readTestDrive(const pugi::xml_node& testDrive);
    void readSkills();
    unsigned truncatedLevel(float exp) const;

    std::vector<float> _levelThresholds;
    std::vector<float> _levelRewards;
    std::vector<unsigned> _levelupCosts;
    std::map<std::string, unsigned> _unlockLevels;
    std::map<std::string, unsigned> _unlockPrices;
    std::map<std::string, std::vector<unsigned>> _skills;
    std::deque<std::string> _testDrive;
    int _resurrectionCost = 0;
};
