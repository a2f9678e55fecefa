/*
 * Derives each hero's level, prices and rewards from the XML table, and keeps experience, skill
 * levels and ownership in the player record. onCreate must run first: it reads the table, then the
 * skill levels, then hands over the heroes already earned. Experience and ownership are read from
 * UserData on each call, while skill levels are held in _skills and written through by setSkills.
 * A level is not stored but worked out from the experience by getLevel, so changed thresholds also
 * shift the levels of existing heroes.
 */
#include "game/unit/HeroExp.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "game/CatalogueReader.h"
#include "ml/Config.h"
#include "ml/Conversions.h"
#include "ml/Log.h"
#include "support/Achievements.h"
#include "support/UserData.h"

namespace
{

const char kTableFile[] = "ini/herolevels.xml";

// The key texts find values in existing player records; with a changed prefix the old progress
// would read as the default.
std::string expKey(const std::string& name)
{
    return "hero_exp" + name;
}
std::string pointsKey(const std::string& name, unsigned k)
{
    // The parts join without a separator: hero1 with k 0 gives "hero_pointshero10". Keys stay
    // distinct while k has one digit.
    return "hero_points" + name + toStr(k);
}
std::string boughtKey(const std::string& name)
{
    return "hero_bought" + name;
}
std::string testDriveKey(const std::string& name)
{
    return "HeroTestDriveCountLaunched" + name;
}
std::string levelAchievement(unsigned level)
{
    return "herolevel_" + toStr(level);
}

// The "exp" attribute of every child element, in document order.
std::vector<float> readValues(const CatalogueReader& reader, const pugi::xml_node& list)
{
    std::vector<float> values;
    for (pugi::xml_node entry : list.children())
        if (entry.type() == pugi::node_element)
            values.push_back(reader.getFloat(entry, "exp", 0, list.name()));
    return values;
}

// A present attribute read as a whole number not below 0.
unsigned readUnsigned(const CatalogueReader& reader, const pugi::xml_node& node, const char* attribute,
                      const std::string& entry)
{
    int value = reader.getInt(node, attribute, 0, entry);
    // A plain cast would turn -1 into 4294967295.
    if (value >= 0)
        return static_cast<unsigned>(value);
    reader.warn(entry, std::string(attribute) + " [" + toStr(value) + "] is below 0; using 0");
    return 0;
}

float clampedExp(float exp)
{
    // NaN fails this comparison too and becomes 0.
    return exp >= 0 ? std::min(exp, HeroExp::kMaxExp) : 0.f;
}

}  // namespace

std::string HeroExp::heroName(unsigned index)
{
    return "hero" + toStr(index + 1);
}

void HeroExp::onCreate()
{
    readTable();
    readSkills();
    checkUnlockedHeroes();
}

// Without a readable table the lists stay empty, so heroes are at level 0 and costs read as 0.
void HeroExp::readTable()
{
    const CatalogueReader reader(kTableFile);
    pugi::xml_document doc;
    pugi::xml_node root = reader.open(doc);
    if (!root)
        return;
    _resurrectionCost = reader.getInt(root, "resurrectioncost", 0, "resurrectioncost");
    _levelThresholds = readValues(reader, root.child("exp"));
    // getLevel stops at the first threshold above the experience: with 100, 300, 200 and
    // experience 250 it stops at level 1 although 200 is passed. After the warning the values are
    // used as they stand.
    if (!std::is_sorted(_levelThresholds.begin(), _levelThresholds.end()))
        reader.warn("exp", "the level thresholds do not ascend");
    _levelRewards = readValues(reader, root.child("levels"));
    // Casting a negative float to unsigned is undefined, so a cost not above 0 becomes 0 first;
    // fractions are cut off.
    for (float cost : readValues(reader, root.child("upgradecost")))
        _levelupCosts.push_back(cost > 0 ? static_cast<unsigned>(cost) : 0);
    if (_levelupCosts.size() < _levelThresholds.size())
        reader.warn("upgradecost", "fewer level-up costs than levels; the last cost is used beyond them");
    // Comes after the thresholds, since setEXP, called for each hero, needs them to count the
    // levels reached.
    readHeroes(reader, root.child("heroesparams"));
    readTestDrive(root.child("testdrive"));
}

void HeroExp::readHeroes(const CatalogueReader& reader, const pugi::xml_node& heroes)
{
    for (pugi::xml_node hero : heroes.children())
        if (hero.type() == pugi::node_element)
            readHero(reader, hero);
}

void HeroExp::readHero(const CatalogueReader& reader, const pugi::xml_node& hero)
{
    std::string name = hero.attribute("name").value();
    if (name.empty())
        return reader.warn("heroesparams", "a hero without a name; it is left out");
    const std::string entry = "heroesparams/" + name;
    float exp = reader.getFloat(hero, "exp", 0, entry);
    if (clampedExp(exp) != exp)
        reader.warn(entry, "exp [" + toStr(exp) + "] is outside 0 to 10E+10; clamped");
    // The table gives a minimum: with 500 there, a stored 1200 stays and a stored 300 rises to
    // 500. Clamping first keeps the value within what setEXP asserts.
    setEXP(name, std::max(getEXP(name), clampedExp(exp)), true);
    // The presence of the attributes decides, not their values: a hero with price 0 still has to
    // be bought.
    bool unlocked = hero.attribute("availabledafterlevel");
    bool priced = hero.attribute("price");
    if (unlocked)
        _unlockLevels[name] = readUnsigned(reader, hero, "availabledafterlevel", entry);
    if (priced)
        _unlockPrices[name] = readUnsigned(reader, hero, "price", entry);
    // Neither earned nor bought: the player's from the start.
    if (!unlocked && !priced)
        UserData::shared().write(boughtKey(name), true);
}

void HeroExp::readTestDrive(const pugi::xml_node& testDrive)
{
    for (pugi::xml_node hero : testDrive.children())
    {
        std::string name = hero.attribute("name").value();
        // Heroes whose key is already set in the record stay out; the others queue in the table's
        // order.
        if (hero.type() == pugi::node_element && !UserData::shared().get(testDriveKey(name), false))
            _testDrive.push_back(name);
    }
}

void HeroExp::readSkills()
{
    const int count = Config::shared().get<int>("heroesCount");
    for (int i = 0; i < count; ++i)
    {
        const std::string name = heroName(static_cast<unsigned>(i));
        std::vector<unsigned>& levels = _skills[name];
        for (unsigned k = 0; k < kSkillCount; ++k)
        {
            int stored = UserData::shared().get(pointsKey(name, k), 0);
            // A stored 7 is used as 3 and a stored -2 as 0; the record itself is not rewritten
            // here.
            int level = std::clamp<int>(stored, 0, kMaxSkillLevel);
            if (level != stored)
                engine::log("player record: %s [%d] is not a skill level from 0 to %u; using %d",
                            pointsKey(name, k).c_str(), stored, kMaxSkillLevel, level);
            // Appends, so a second run would give a hero ten entries where five are expected.
            levels.push_back(static_cast<unsigned>(level));
        }
    }
}

float HeroExp::getEXP(const std::string& name) const
{
    float stored = UserData::shared().get(expKey(name), 0.f);
    float exp = clampedExp(stored);
    if (exp != stored)
        log_once("player record: %s [%s] is outside 0 to 10E+10; using %s", expKey(name).c_str(),
                 floatToStr(stored).c_str(), floatToStr(exp).c_str());
    return exp;
}

void HeroExp::setEXP(const std::string& name, float exp, bool withAchievements)
{
    TD_ASSERT((exp >= 0) && (exp <= 10E+10));
    // Must be read before the write below, or the old level would already be the new one and no
    // achievement would count.
    const int oldLevel = static_cast<int>(truncatedLevel(getEXP(name)));
    // With ten thresholds this is at most 9. The cast to int comes before the subtraction, so an
    // empty table gives -1 and the loop does not run.
    const int newLevel = std::min(static_cast<int>(getMaxLevel()) - 1, static_cast<int>(truncatedLevel(exp)));
    for (int level = oldLevel + 1; withAchievements && level <= newLevel; ++level)
        if (!UserData::shared().get(levelAchievement(level) + name, false))
            Achievements::shared().process(levelAchievement(level));
    UserData::shared().write(expKey(name), exp);
}

float HeroExp::getLevel(float exp) const
{
    // Threshold k leads to level k + 1. With thresholds 0, 100, 300 and experience 200 two are
    // passed, and (200 - 100) / (300 - 100) adds 0.5, giving 2.5. Past the last threshold the
    // fraction stays 0.
    const std::vector<float>& t = _levelThresholds;
    size_t level = 0;
    while (level < t.size() && t[level] <= exp)
        ++level;
    float fraction = 0;
    if (level == 0 && !t.empty() && t[0] != 0)
        fraction = exp / t[0];
    else if (level >= 1 && level < t.size() && t[level] != t[level - 1])
        fraction = (exp - t[level - 1]) / (t[level] - t[level - 1]);
    return static_cast<float>(level) + fraction;
}

unsigned HeroExp::truncatedLevel(float exp) const
{
    return static_cast<unsigned>(getLevel(exp));
}

float HeroExp::getHeroLevelExtValue(unsigned k) const
{
    return k < _levelThresholds.size() ? _levelThresholds[k] : 0;
}

float HeroExp::getExpOnLevelFinished(int levelIndex) const
{
    if (levelIndex < 0 || static_cast<size_t>(levelIndex) >= _levelRewards.size())
        return 0;
    return _levelRewards[levelIndex];
}

float HeroExp::getCostLevelup(unsigned level) const
{
    if (_levelupCosts.empty())
        return 0;
    // With three costs, level 5 uses the one at index 2. The empty case has returned already, as
    // size() - 1 would wrap there.
    return static_cast<float>(_levelupCosts[std::min<size_t>(level, _levelupCosts.size() - 1)]);
}

void HeroExp::skills(const std::string& name, std::vector<unsigned>& out) const
{
    // Looks up with find, so asking for an unknown hero adds no entry.
    auto found = _skills.find(name);
    out = found == _skills.end() ? std::vector<unsigned>(kSkillCount, 0) : found->second;
}

void HeroExp::setSkills(const std::string& name, const std::vector<unsigned>& levels)
{
    // Only the count is checked: callers keep each level within kMaxSkillLevel, since readSkills
    // clamps just when the record is loaded.
    TD_ASSERT(levels.size() == kSkillCount);
    _skills[name] = levels;
    for (unsigned k = 0; k < kSkillCount; ++k)
        UserData::shared().write(pointsKey(name, k), static_cast<int>(levels[k]));
}

unsigned HeroExp::skillPoints(const std::string& name) const
{
    std::vector<unsigned> levels;
    skills(name, levels);
    unsigned spent = 0;
    for (unsigned level : levels)
        spent += level;
    const unsigned level = truncatedLevel(getEXP(name));
    // At level 5 with skill levels 2, 1, 0, 0, 0 two points are left. Comparing first keeps the
    // unsigned subtraction from wrapping.
    if (spent <= level)
        return level - spent;
    log_once("player record: hero %s has skill levels of %u in all at level %u; no points are left",
             name.c_str(), spent, level);
    return 0;
}

bool HeroExp::skillBelongs(const std::vector<unsigned>& levels, const std::string& unitSkill,
                           int unitSkillLevel, const std::string& source)
{
    if (unitSkill.empty())
        return true;
    // Text that is not a number becomes -1 and so shares the branch for an index out of range.
    const int index = CatalogueReader::isWholeNumber(unitSkill) ? strToInt(unitSkill) : -1;
    if (index < 0 || index >= static_cast<int>(levels.size()))
    {
        log_once("%s: unitskill [%s] is not a skill index from 0 to %u; the skill is left out",
                 source.c_str(), unitSkill.c_str(), kSkillCount - 1);
        return false;
    }
    // Equality, not "at least": with level 2 at the index, the skill written for level 2 belongs
    // and those for levels 1 and 3 do not, so the steps of one skill replace each other.
    return static_cast<int>(levels[index]) == unitSkillLevel;
}

bool HeroExp::isHeroAvailabled(const std::string& name) const
{
    return UserData::shared().get(boughtKey(name), false);
}

void HeroExp::heroBought(const std::string& name)
{
    // Returning here keeps "heroes_open" from counting again for a hero already owned.
    if (isHeroAvailabled(name))
        return;
    UserData::shared().write(boughtKey(name), true);
    Achievements::shared().process("heroes_open");
}

void HeroExp::checkUnlockedHeroes()
{
    const int passed = UserData::shared().level_getCountPassed();
    // An unlock level of 5 is met once five levels are passed. Heroes already owned are skipped.
    for (const auto& [name, level] : _unlockLevels)
        if (!isHeroAvailabled(name) && static_cast<int>(level) <= passed)
            heroBought(name);
}

// 0 means either no entry for the hero or an entry of 0; the price below reads the same way.
unsigned HeroExp::getLevelForUnlockHero(const std::string& name) const
{
    auto found = _unlockLevels.find(name);
    return found == _unlockLevels.end() ? 0 : found->second;
}

unsigned HeroExp::getPriceForUnlockHero(const std::string& name) const
{
    auto found = _unlockPrices.find(name);
    return found == _unlockPrices.end() ? 0 : found->second;
}

std::string HeroExp::getHeroOnTestDrive() const
{
    return _testDrive.empty() ? std::string() : _testDrive.front();
}

void HeroExp::popHeroOnTestDrive()
{
    // Only the queue in memory shrinks; after a restart it is the key checked in readTestDrive
    // that keeps a hero out.
    if (!_testDrive.empty())
        _testDrive.pop_front();
}
