#include "tests/meta_screens/MetaLaunch.h"

#include <pugixml.hpp>

#include "engine/files/FileUtils.h"
#include "game/mlUnitInfo.h"
#include "game/tower.h"
#include "game/unit/HeroExp.h"
#include "ml/NodeHelpers.h"
#include "scenes/meta/MetaMenuLayer.h"
#include "scenes/tutorial/TutorialManager.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"

namespace td::test
{

void MetaLaunch::SetUp()
{
    TitleLaunch::SetUp();
    resetMetaServices();
    WallClock::install(std::make_unique<FixedClock>(&clock));
}

void MetaLaunch::TearDown()
{
    TitleLaunch::TearDown();
    resetMetaServices();
    WallClock::install(nullptr);
}

void MetaLaunch::resetMetaServices()
{
    Singlton<TutorialManager>::reset();
    Singlton<HeroExp>::reset();
    Singlton<mlUnitInfo>::reset();
    Singlton<mlTowersInfo>::reset();
}

bool MetaLaunch::launchMeta(bool tutorials)
{
    UserData::shared().write("usetutorial", tutorials);
    UserData::shared().save();
    return launch();
}

engine::Layer* MetaLaunch::openScreen(const std::string& button)
{
    engine::Layer* before = topWindow();
    if (!dynamic_cast<MetaMenuLayer*>(before))
    {
        tapNode(&title(), "meta_menu/meta");
        step(kSettle);
    }
    auto* menu = dynamic_cast<MetaMenuLayer*>(topWindow());
    if (!menu)
        return nullptr;
    tapNode(menu, "window/menu/" + button);
    step(kSettle);
    engine::Layer* top = topWindow();
    return top == menu ? nullptr : top;
}

int MetaLaunch::gold()
{
    return ScoreCounter::shared().getMoney(kMoneyGold);
}

void MetaLaunch::setGold(int amount)
{
    ScoreCounter::shared().setMoney(kMoneyGold, amount, true);
    UserData::shared().save();
}

int MetaLaunch::tickets()
{
    return ScoreCounter::shared().getMoney(kMoneyTickets);
}

void MetaLaunch::setTickets(int amount)
{
    ScoreCounter::shared().setMoney(kMoneyTickets, amount, true);
    UserData::shared().save();
}

std::string MetaLaunch::savedValue(const std::string& key)
{
    pugi::xml_document doc;
    doc.load_file(UserData::shared().getFilePath().c_str());
    return doc.child("root").child(key.c_str()).attribute("value").as_string();
}

}  // namespace td::test
