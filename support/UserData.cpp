/*
 * Holds the player record as an XML document in memory, one element per key under <root> with the
 * text in its "value" attribute. Getters and writers touch only that document; a save hands the
 * whole of it to RecordFile, either at once or through a check at the end of a frame that gathers
 * several requests. onCreate() has to come first, because it creates the file object that saving
 * uses. Levels, towers, bonus items and heroes are thin layers that build keys over these getters
 * and writers.
 */
#include "support/UserData.h"

#include <algorithm>
#include <climits>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/InputInjector.h"
#include "engine/files/FileUtils.h"
#include "engine/scheduler/Scheduler.h"
#include "ml/Config.h"
#include "ml/Conversions.h"
#include "ml/loadxml/XmlDocument.h"
#include "support/HeroSelection.h"
#include "support/RecordFile.h"
#include "support/RecordKey.h"

namespace
{

const char kRecordFileName[] = "xmlfile_pugi.xml";
const char kRootName[] = "root";
const char kValueAttribute[] = "value";
const char kBonusItemsFile[] = "ini/bonusitems.xml";
// The key of the per-frame check of a requested save, and the record it checks (none once destroyed:
// the check then removes itself).
const engine::SchedulerTarget s_saveTarget;
UserData* s_checked = nullptr;

std::string levelScoresKey(int index)
{
    // Index 3 gives "level_3scores_". Existing records use this spelling, so changing it would
    // lose their scores.
    return "level_" + toStr(index) + "scores_";
}

}  // namespace

UserData::UserData() = default;

UserData::~UserData()
{
    // The frame check reaches the record through this pointer and must not find a destroyed one.
    if (s_checked == this)
        s_checked = nullptr;
    flushSave();
}

void UserData::onCreate()
{
    _file =
        std::make_unique<RecordFile>(engine::FileUtils::getInstance()->getWritablePath() + kRecordFileName);
    _file->load(_doc);
}

std::string UserData::value(const std::string& key) const
{
    // pugixml returns null handles for missing nodes and attributes, so a gap at any step ends as
    // an empty string.
    return _doc.child(kRootName).child(recordElementName(key).c_str()).attribute(kValueAttribute).as_string();
}

void UserData::setValue(const std::string& key, const std::string& value)
{
    pugi::xml_node root = _doc.child(kRootName);
    // The document has no root after a missing file, an empty record or clear(), so the first
    // write creates it.
    if (!root)
        root = _doc.append_child(kRootName);
    std::string name = recordElementName(key);
    pugi::xml_node node = root.child(name.c_str());
    if (!node)
        node = root.append_child(name.c_str());
    pugi::xml_attribute attribute = node.attribute(kValueAttribute);
    if (!attribute)
        attribute = node.append_attribute(kValueAttribute);
    attribute.set_value(value.c_str());
}

bool UserData::isExist(const std::string& key) const
{
    // A key stored with empty text counts as absent here, and read() gives the default for it.
    return !value(key).empty();
}

template <class T>
T UserData::read(const std::string& key, const T& defaultValue) const
{
    std::string text = value(key);
    return text.empty() ? defaultValue : strTo<T>(text);
}

bool UserData::get(const std::string& key, bool defaultValue) const
{
    return read(key, defaultValue);
}

int UserData::get(const std::string& key, int defaultValue) const
{
    return read(key, defaultValue);
}

float UserData::get(const std::string& key, float defaultValue) const
{
    return read(key, defaultValue);
}

uint64_t UserData::get(const std::string& key, uint64_t defaultValue) const
{
    return read(key, defaultValue);
}

std::string UserData::get(const std::string& key, const std::string& defaultValue) const
{
    return read(key, defaultValue);
}

// Without this overload a string literal would pick the bool version, as pointer to bool beats a
// conversion to std::string. The pointer must not be null.
std::string UserData::get(const std::string& key, const char* defaultValue) const
{
    return get(key, std::string(defaultValue));
}

void UserData::write(const std::string& key, bool value)
{
    setValue(key, toStr(value));
}

void UserData::write(const std::string& key, int value)
{
    setValue(key, toStr(value));
}

void UserData::write(const std::string& key, float value)
{
    setValue(key, toStr(value));
}

void UserData::write(const std::string& key, uint64_t value)
{
    setValue(key, toStr(value));
}

void UserData::write(const std::string& key, const std::string& value)
{
    setValue(key, value);
}

// Keeps string literals away from the bool overload, as with get().
void UserData::write(const std::string& key, const char* value)
{
    setValue(key, std::string(value));
}

bool UserData::save()
{
    // Any save also fulfils a waiting request. The flag falls before the outcome is known, so a
    // failed save is reported to the caller but not repeated by the frame check.
    _savePending = false;
    ++_saveCount;
    return _file->save(_doc);
}

void UserData::requestSave()
{
    _savePending = true;
    engine::Director* director = engine::Director::getInstance();
    if (!director)
    {
        // With no director there is no scheduler to wait for.
        save();
        return;
    }
    s_checked = this;
    engine::Scheduler* scheduler = director->getScheduler();
    // Last in the frame, so that what the frame's other updates change goes with it.
    if (!scheduler->isUpdateScheduled(&s_saveTarget))
        scheduler->scheduleUpdate(
            [](float)
            {
                if (s_checked)
                    s_checked->saveWhenReady();
                else
                    engine::Director::getInstance()->getScheduler()->unscheduleUpdate(&s_saveTarget);
            },
            &s_saveTarget, INT_MAX, false);
}

void UserData::saveWhenReady()
{
    engine::Director* director = engine::Director::getInstance();
    // A drag saves once, when the finger lifts.
    if (_savePending && director->getEventDispatcher()->getInputInjector().getTouchCount() > 0)
        return;
    // The check is needed once per request and is scheduled again by the next one. If a direct
    // save() came in the meantime, nothing is pending and it just ends.
    director->getScheduler()->unscheduleUpdate(&s_saveTarget);
    if (_savePending)
        save();
}

bool UserData::flushSave()
{
    // True when nothing is pending or when onCreate() never made a file; the order of the tests
    // keeps save() from using a null file.
    return !_savePending || !_file || save();
}

void UserData::clear()
{
    // Only the document is emptied: amounts held by ScoreCounter stay and return to the record
    // with their next stored change.
    _doc.reset();
    save();
}

std::string UserData::getFilePath() const
{
    return _file->path();
}

int UserData::level_getCountPassed() const
{
    return get("level_passed", 0);
}

void UserData::level_setCountPassed(int count)
{
    write("level_passed", count);
}

int UserData::level_incrementPassed()
{
    int count = level_getCountPassed() + 1;
    level_setCountPassed(count);
    return count;
}

void UserData::level_complite(int index)
{
    // With 3 levels passed, indices 0 to 2 change nothing and index 3 raises the count to 4. A
    // higher index also adds just one.
    if (index >= level_getCountPassed())
        level_incrementPassed();
}

int UserData::level_getScoresByIndex(int index) const
{
    return get(levelScoresKey(index), 0);
}

void UserData::level_setScoresByIndex(int index, int stars)
{
    // Keeps the best result: a replay with fewer stars leaves the stored value alone.
    if (stars >= level_getScoresByIndex(index))
        write(levelScoresKey(index), stars);
}

int UserData::tower_upgradeLevel(const std::string& name) const
{
    return get("tower_upgrade_level" + name, 0);
}

void UserData::tower_upgradeLevel(const std::string& name, int level)
{
    TD_ASSERT(level >= 0);
    write("tower_upgrade_level" + name, level);
    // Sent after the write, so an observer that looks the tower up by this name reads the new
    // level.
    _towerLevelObserver.pushevent(name);
}

int UserData::bonusitem_count(int index) const
{
    return get("bonusitem" + toStr(index), 0);
}

int UserData::bonusitem_add(int index, int delta)
{
    // Computed in 64 bits and then limited: 2 items and a delta of -5 give 0, and a large reward
    // stops at INT32_MAX.
    long long count =
        std::clamp<long long>(static_cast<long long>(bonusitem_count(index)) + delta, 0, INT32_MAX);
    write("bonusitem" + toStr(index), static_cast<int>(count));
    return static_cast<int>(count);
}

int UserData::bonusitem_sub(int index, int count)
{
    return bonusitem_add(index, -count);
}

void UserData::checkDefaultBonusesItems()
{
    // The flag reads the other way round from its name: it is true, also by default, until the
    // items have been granted.
    if (!get("bonusitemdefaultgetted", true))
        return;
    pugi::xml_document doc;
    // Without the catalogue the grant waits for a later board rather than being lost.
    if (!xmlLoader::loadDocument(doc, kBonusItemsFile))
        return;
    for (pugi::xml_node item : xmlLoader::rootElement(doc).children())
    {
        if (item.type() != pugi::node_element)
            continue;
        int index = item.attribute("default").as_int(0);
        if (index < 1)
        {
            engine::log("UserData: bonus item [%s] in [%s] has no item number (attribute default)",
                        item.name(), kBonusItemsFile);
            continue;
        }
        pugi::xml_attribute initcount = item.attribute("initcount");
        // Without "initcount" the item number doubles as the amount: a "default" of 3 adds 3 of
        // item 3.
        bonusitem_add(index, initcount ? initcount.as_int(0) : index);
    }
    // Written to the same document as the items, so a save holds both or neither. The caller has
    // to save.
    write("bonusitemdefaultgetted", false);
}

void UserData::hero_setActiveSlot(int slot)
{
    // A negative slot means that none is chosen, and hero_select() then appends.
    _currentHeroSlot = slot;
}

void UserData::hero_select(unsigned index)
{
    int max = Config::shared().get<int>("heroesCountSelectMax");
    TD_ASSERT(_currentHeroSlot < max);
    std::vector<unsigned> heroes = hero_getSelected();
    // Removed first, so a hero chosen again moves instead of appearing twice.
    heroes.erase(std::remove(heroes.begin(), heroes.end(), index), heroes.end());
    if (_currentHeroSlot < 0)
    {
        // A full squad drops its first hero: with a maximum of 3, selecting 5 in 1,2,3 gives
        // 2,3,5. The empty check protects erase() when the maximum is 0 or less.
        if (!heroes.empty() && static_cast<int>(heroes.size()) >= max)
            heroes.erase(heroes.begin());
        heroes.push_back(index);
    }
    else
    {
        size_t slot = static_cast<size_t>(_currentHeroSlot);
        // Slots skipped over are filled with hero 0: with only hero 7 selected, putting 5 into
        // slot 2 gives 7,0,5.
        if (heroes.size() < slot + 1)
            heroes.resize(slot + 1, 0);
        heroes[slot] = index;
    }
    hero_writeArray(heroes);
}

void UserData::hero_unselect(unsigned index)
{
    std::vector<unsigned> heroes = hero_getSelected();
    // An index that is not selected changes nothing in the list, but it is still written and the
    // observers are still called.
    heroes.erase(std::remove(heroes.begin(), heroes.end(), index), heroes.end());
    hero_writeArray(heroes);
}

std::vector<unsigned> UserData::hero_getSelected() const
{
    const Config& config = Config::shared();
    // Built anew on each call from the current configuration, so the squad limits are handed over
    // at reading and not when a selection is written.
    HeroSelection selection(config.get<int>("heroesCount"), config.get<int>("heroesCountSelectMin"),
                            config.get<int>("heroesCountSelectMax"));
    return selection.read(get("hero_current", std::string()));
}

void UserData::hero_writeArray(const std::vector<unsigned>& heroes)
{
    write("hero_current", HeroSelection::text(heroes));
    // After the write, so that observers calling hero_getSelected() see the new squad.
    _heroesObserver.pushevent();
}
