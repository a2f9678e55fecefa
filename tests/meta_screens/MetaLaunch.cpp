/*
 * Gives each test fresh meta-game state and direct access to the player record. Constructing
 * MetaServices resets four singletons and then installs a clock that reads its own `clock` field;
 * destroying it resets them again and removes that clock. The setters save at once, so savedValue,
 * which parses the file anew, finds what they wrote.
 */
#include "tests/meta_screens/MetaLaunch.h"

#include <pugixml.hpp>

#include "game/mlUnitInfo.h"
#include "game/tower.h"
#include "game/unit/HeroExp.h"
#include "scenes/meta/MetaMenuLayer.h"
#include "scenes/tutorial/TutorialManager.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"

namespace td::test
{

MetaServices::MetaServices()
{
    reset();
    WallClock::install(std::make_unique<FixedClock>(&clock));
}

// The installed clock points into this object, so it has to be taken out before the object is
// gone.
MetaServices::~MetaServices()
{
    reset();
    WallClock::install(nullptr);
}

void MetaServices::reset()
{
    Singlton<TutorialManager>::reset();
    Singlton<HeroExp>::reset();
    Singlton<mlUnitInfo>::reset();
    Singlton<mlTowersInfo>::reset();
}

int MetaRecord::gold()
{
    return ScoreCounter::shared().getMoney(kMoneyGold);
}

void MetaRecord::setGold(int amount)
{
    ScoreCounter::shared().setMoney(kMoneyGold, amount, true);
    UserData::shared().save();
}

int MetaRecord::tickets()
{
    return ScoreCounter::shared().getMoney(kMoneyTickets);
}

void MetaRecord::setTickets(int amount)
{
    ScoreCounter::shared().setMoney(kMoneyTickets, amount, true);
    UserData::shared().save();
}

void MetaRecord::useTutorials(bool on)
{
    UserData::shared().write("usetutorial", on);
    UserData::shared().save();
}

std::string MetaRecord::savedValue(const std::string& key)
{
    // A missing file or key ends in an empty string, as pugixml lets null nodes be read.
    pugi::xml_document doc;
    doc.load_file(UserData::shared().getFilePath().c_str());
    return doc.child("root").child(key.c_str()).attribute("value").as_string();
}

engine::Layer* MetaRecord::asMenu(engine::Layer* layer)
{
    return dynamic_cast<MetaMenuLayer*>(layer);
}

}  // namespace td::test
