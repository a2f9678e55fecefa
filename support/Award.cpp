/*
 * Turns prize elements of an XML list into award objects and pays them out. build() asks the
 * object factory for the class booked under the element's type, then has the new object read its
 * own attributes with load(). Nothing reaches the player until get() is called, and calling it
 * again gives the prize again. An award whose data was unusable stays in the list but its get()
 * does nothing.
 */
#include "support/Award.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "ml/ObjectFactory.h"
#include "support/LaboratoryLevel.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "support/Wallet.h"

namespace
{

// A local static is built on first use, so setTowerNames() works no matter in which order the
// program's globals are initialised.
AwardTowerUpgrade::TowerNames& towerNames()
{
    static AwardTowerUpgrade::TowerNames names;
    return names;
}

}  // namespace

Award::~Award() = default;

void Award::bookTypes()
{
    Factory& factory = Factory::shared();
    // The four kinds are booked together, so finding the first one booked stands for all of them.
    if (factory.isBooked("awardscore"))
        return;
    factory.book<AwardScore>("awardscore");
    factory.book<AwardTowerUpgrade>("awardtowerupgrade");
    factory.book<AwardHeroPoint>("awardheropoint");
    factory.book<AwardBonus>("awardbonus");
}

IntrusivePtr<Award> Award::build(const pugi::xml_node& element, const std::string& file)
{
    bookTypes();
    const std::string type = element.attribute("type").as_string();
    IntrusivePtr<Award> award = Factory::shared().build<Award>(type);
    if (!award)
    {
        engine::log("%s: prize [%s] has the type [%s], which is no award; it is left out", file.c_str(),
                    element.path().c_str(), type.c_str());
        return {};
    }
    award->load(element);
    return award;
}

std::vector<IntrusivePtr<Award>> Award::buildList(const pugi::xml_node& awards, const std::string& file)
{
    std::vector<IntrusivePtr<Award>> list;
    // Comments and text between the prizes are nodes too; only elements are built.
    for (pugi::xml_node element : awards.children())
        if (element.type() == pugi::node_element)
            if (IntrusivePtr<Award> award = build(element, file))
                list.push_back(award);
    return list;
}

void AwardScore::load(const pugi::xml_node& element)
{
    const std::string score = element.attribute("score").as_string();
    _count = element.attribute("count").as_int(0);
    // With any other score _kind keeps its initial -1, which get() and getScoreName() take as
    // nothing to give.
    if (score == "gold")
        _kind = kMoneyGold;
    else if (score == "ticket")
        _kind = kMoneyTickets;
    else
        engine::log("award [%s]: score [%s] is neither gold nor ticket; this prize gives nothing",
                    element.path().c_str(), score.c_str());
}

void AwardScore::get()
{
    if (_kind >= 0)
        earnMoney(static_cast<unsigned>(_kind), _count);
}

std::string AwardScore::getScoreName() const
{
    if (_kind == kMoneyGold)
        return "gold";
    if (_kind == kMoneyTickets)
        return "ticket";
    return "";
}

void AwardTowerUpgrade::setTowerNames(TowerNames names)
{
    towerNames() = std::move(names);
}

void AwardTowerUpgrade::load(const pugi::xml_node& element)
{
    _tower = element.attribute("tower").as_string();
    // The draw happens once, at loading, so getTowerName() can show the very tower that get() will
    // upgrade.
    if (_tower != "random")
        return;
    // Calling an unset std::function throws, so a missing source is treated like an empty
    // catalogue.
    std::vector<std::string> names = towerNames() ? towerNames()() : std::vector<std::string>();
    // Cleared first, so that without a catalogue the award is left with no tower instead of one
    // called "random".
    _tower.clear();
    if (names.empty())
    {
        engine::log("award [%s]: no towers to draw a random one from; this prize gives nothing",
                    element.path().c_str());
        return;
    }
    // The remainder keeps the index inside the list: with 5 names, a draw of 12 picks index 2. The
    // empty list had to be ruled out above, as it would divide by zero.
    const size_t index = static_cast<size_t>(engine::Random48::global().next31()) % names.size();
    _tower = names[index];
}

void AwardTowerUpgrade::get()
{
    if (_tower.empty())
        return;
    UserData& record = UserData::shared();
    // Reads the level at the moment of payout, so two prizes for the same tower build on each
    // other.
    record.tower_upgradeLevel(_tower, nextLaboratoryLevel(record.tower_upgradeLevel(_tower)));
    saveRecord();
}

void AwardHeroPoint::load(const pugi::xml_node& element)
{
    _points = element.attribute("points").as_int(0);
}

void AwardHeroPoint::get()
{
    UserData& record = UserData::shared();
    // Adds to what is stored, so unspent points are kept: 2 in the record and a prize of 3 make 5.
    record.write(kRecordKey, record.get(kRecordKey, 0) + _points);
    saveRecord();
}

void AwardBonus::load(const pugi::xml_node& element)
{
    // A missing index is read as 0, and a missing count as 0 items.
    _index = element.attribute("index").as_int(0);
    _count = element.attribute("count").as_int(0);
}

void AwardBonus::get()
{
    UserData::shared().bonusitem_add(_index, _count);
    saveRecord();
}
