#pragma once
// Prizes as data: one Award per prize of a prize list (the wheel, the user gifts), built by the object
// factory from an XML element whose "type" names the kind, and handed to the player with get(). Each
// get() stores what it gives and saves the player record.
//
//   kind                type  attributes                          gives
//   "awardscore"        0     score ("gold" / "ticket"), count    count gold or tickets
//   "awardtowerupgrade" 1     tower (a name, or "random")         one laboratory level of the tower
//   "awardheropoint"    2     points                              free hero level purchases
//   "awardbonus"        3     index, count                        count bonus items of number index
#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/base/Ref.h"
#include "ml/IntrusivePtr.h"

class Award : public engine::Ref
{
public:
    enum Type
    {
        kScore = 0,
        kTowerUpgrade = 1,
        kHeroPoint = 2,
        kBonus = 3,
    };

    ~Award() override;
    virtual int type() const = 0;
    // Hands the prize to the player and saves the record.
    virtual void get() = 0;
    virtual void load(const pugi::xml_node& element) = 0;
    bool init() { return true; }

    // Books the four kinds with the object factory (once).
    static void bookTypes();
    // The award the element's "type" names, loaded from the element; empty (logged, naming `file`) for
    // a type that is no award.
    static IntrusivePtr<Award> build(const pugi::xml_node& element, const std::string& file);
    // One award per child element, in order; children that build none are left out.
    static std::vector<IntrusivePtr<Award>> buildList(const pugi::xml_node& awards, const std::string& file);
};

class AwardScore : public Award
{
public:
    TD_DECLARE_CREATE(AwardScore)
    int type() const override { return kScore; }
    void get() override;
    // A "score" that is neither "gold" nor "ticket" is logged; such an award gives nothing.
    void load(const pugi::xml_node& element) override;
    // "gold" or "ticket"; empty for an award that gives nothing.
    std::string getScoreName() const;
    int getCount() const { return _count; }
    // The money kind, or -1 for an award that gives nothing.
    int getMoneyKind() const { return _kind; }

private:
    int _kind = -1;
    int _count = 0;
};

class AwardTowerUpgrade : public Award
{
public:
    using TowerNames = std::function<std::vector<std::string>()>;

    TD_DECLARE_CREATE(AwardTowerUpgrade)
    int type() const override { return kTowerUpgrade; }
    // Raises the tower's laboratory level by one, up to the last level.
    void get() override;
    // "random" draws one tower of the catalogue, uniformly, now.
    void load(const pugi::xml_node& element) override;
    const std::string& getTowerName() const { return _tower; }

    // Where "random" draws from: the tower catalogue, given by the game at start-up.
    static void setTowerNames(TowerNames names);

private:
    std::string _tower;
};

class AwardHeroPoint : public Award
{
public:
    // The player-record int of free hero level purchases.
    static constexpr const char* kRecordKey = "heropoints_gift";

    TD_DECLARE_CREATE(AwardHeroPoint)
    int type() const override { return kHeroPoint; }
    // Adds the points to "heropoints_gift".
    void get() override;
    void load(const pugi::xml_node& element) override;
    int getCount() const { return _points; }

private:
    int _points = 0;
};

class AwardBonus : public Award
{
public:
    TD_DECLARE_CREATE(AwardBonus)
    int type() const override { return kBonus; }
    void get() override;
    void load(const pugi::xml_node& element) override;
    int getBonusIndex() const { return _index; }
    int getCount() const { return _count; }

private:
    int _index = 0;
    int _count = 0;
};
