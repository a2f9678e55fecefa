#pragma once
// The player record: every value the game keeps between runs, under string keys, in an XML file in
// the writable directory. Writes change the record in memory; save() puts it on disk at once,
// requestSave() once for a whole burst of changes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "ml/Observer.h"
#include "ml/Singlton.h"

class RecordFile;

class UserData : public Singlton<UserData>
{
public:
    using HeroesObserver = ObServer<UserData, std::function<void()>>;
    using TowerLevelObserver = ObServer<UserData, std::function<void(const std::string& tower)>>;

    UserData();
    ~UserData() override;
    // Loads the record file.
    void onCreate() override;

    // A missing key, or one whose value is empty, reads as the default.
    bool get(const std::string& key, bool defaultValue) const;
    int get(const std::string& key, int defaultValue) const;
    float get(const std::string& key, float defaultValue) const;
    uint64_t get(const std::string& key, uint64_t defaultValue) const;
    std::string get(const std::string& key, const std::string& defaultValue) const;
    std::string get(const std::string& key, const char* defaultValue) const;
    bool isExist(const std::string& key) const;

    void write(const std::string& key, bool value);
    void write(const std::string& key, int value);
    void write(const std::string& key, float value);
    void write(const std::string& key, uint64_t value);
    void write(const std::string& key, const std::string& value);
    void write(const std::string& key, const char* value);

    // Writes the record file; false (logged) when the file on disk was not replaced.
    bool save();
    // Saves at the end of the frame, or once no finger is down any more: a burst of changes (a slider
    // drag, several purchases in one frame) is written once. Without a director it saves at once.
    void requestSave();
    // Writes a requested save now (going to the background; the record's destruction does it too).
    // True when nothing was waiting or the record was written.
    bool flushSave();
    bool isSavePending() const { return _savePending; }
    // Times the record file was written since the record was read.
    size_t getSaveCount() const { return _saveCount; }
    // Empties the record and saves it.
    void clear();
    std::string getFilePath() const;

    int level_getCountPassed() const;
    void level_setCountPassed(int count);
    // Returns the new count.
    int level_incrementPassed();
    // Passing a level at or beyond the front moves the front by one.
    void level_complite(int index);
    int level_getScoresByIndex(int index) const;
    // Keeps the stored stars when they are higher.
    void level_setScoresByIndex(int index, int stars);

    // The laboratory level of a tower; 0 when it is not available.
    int tower_upgradeLevel(const std::string& name) const;
    void tower_upgradeLevel(const std::string& name, int level);

    // Owned bonus items by item number (1-based).
    int bonusitem_count(int index) const;
    // Stores max(0, count + delta) and returns it.
    int bonusitem_add(int index, int delta);
    int bonusitem_sub(int index, int count);
    // Grants the initial bonus items of "ini/bonusitems.xml" once per record.
    void checkDefaultBonusesItems();

    // -1: no slot; hero_select then replaces the oldest choice when the squad is full.
    void hero_setActiveSlot(int slot);
    int hero_getActiveSlot() const { return _currentHeroSlot; }
    void hero_select(unsigned index);
    void hero_unselect(unsigned index);
    // The squad: distinct valid hero indices, padded to the smallest squad, cut to the largest.
    std::vector<unsigned> hero_getSelected() const;
    // Stores the list without repeated indices and tells the heroes observers.
    void hero_writeArray(const std::vector<unsigned>& heroes);

    HeroesObserver& observerHeroes() { return _heroesObserver; }
    TowerLevelObserver& observerTowerLevel() { return _towerLevelObserver; }

private:
    std::string value(const std::string& key) const;
    template <class T>
    T read(const std::string& key, const T& defaultValue) const;
    void setValue(const std::string& key, const std::string& value);
    // The per-frame check of a requested save.
    void saveWhenReady();

    pugi::xml_document _doc;
    std::unique_ptr<RecordFile> _file;
    HeroesObserver _heroesObserver;
    TowerLevelObserver _towerLevelObserver;
    int _currentHeroSlot = -1;
    bool _savePending = false;
    size_t _saveCount = 0;
};
