/*
 * Builds the second launch window and switches it between a normal and a hard page. init() turns
 * the level's prices, rewards and stars into macros and loads the layout with them. From then on
 * _mode decides the page, and fetch() brings the visible nodes in line with it. The page buttons
 * go through cb_gamemode(), which may refuse the change, and then through fetch().
 */
#include "scenes/map/LaunchLevelLayer2.h"

#include "game/LevelParams.h"
#include "ml/Config.h"
#include "ml/Conversions.h"
#include "ml/loadxml/xmlLoader.h"
#include "scenes/map/LaunchLevelLayer.h"
#include "support/UserData.h"

namespace
{
const char* const kDescription = "ini/map/choose2.xml";
const char* const kSurvivalDescription = "ini/map/choose2_survival.xml";
}  // namespace

LaunchLevelLayer2::LaunchLevelLayer2() = default;

LaunchLevelLayer2::~LaunchLevelLayer2() = default;

bool LaunchLevelLayer2::init(int index, bool survival)
{
    if (!MetaLayer::init())
        return false;
    _index = index;
    _mode = survival ? GameMode::survival : GameMode::normal;
    xmlLoader::macros::Temporal::Pairs macros = LaunchLevelLayer::priceMacros(index);
    const bool fuel = Config::shared().get<bool>("useFuel");
    macros.emplace_back("use_fuel", toStr(fuel));
    macros.emplace_back("unuse_fuel", toStr(!fuel));
    macros.emplace_back("with_heroes", toStr(Config::shared().get<int>("minLevelHero") <= index));
    const UserData& record = UserData::shared();
    const int won = record.level_getScoresByIndex(index);
    // Star macros count from 1: with a maximum of 3 and 2 stars won, star1 and star2 are visible
    // and star3 is not.
    for (int k = 1; k <= LevelParams::shared().getMaxStars(index, GameMode::normal); ++k)
        macros.emplace_back("star" + toStr(k) + "_visible", toStr(k <= won));
    macros.emplace_back("starhard_visible", toStr(record.get("levelstars_" + toStr(index), 0) > 2));
    {
        // The macros are held for this block, so the layout has to be loaded before it ends.
        xmlLoader::macros::Temporal temporal(macros);
        load(survival ? kSurvivalDescription : kDescription);
    }
    LaunchLevelLayer::addCloseBehind(*this);
    fetch();
    setDisapparanceOnBackButton();
    return true;
}

void LaunchLevelLayer2::onEnter()
{
    MetaLayer::onEnter();
    fetch();
}

void LaunchLevelLayer2::fetch()
{
    // Survival matches neither mode, so both pages and both captions stay hidden.
    const bool normal = _mode == GameMode::normal, hard = _mode == GameMode::hard;
    setVisible("window/normal", normal);
    setVisible("window/caption/normal", normal);
    setVisible("window/hard", hard);
    setVisible("window/caption/hard", hard);
}

void LaunchLevelLayer2::cb_gamemode(bool hard)
{
    // Hard mode opens once the level was won.
    if (hard && _index >= UserData::shared().level_getCountPassed())
        return;
    _mode = hard ? GameMode::hard : GameMode::normal;
}

NodeExt::Callback LaunchLevelLayer2::get_callback_by_description(const std::string& description)
{
    if (description == "normal" || description == "hard")
    {
        const bool hard = description == "hard";
        return [this, hard](engine::Ref*)
        {
            cb_gamemode(hard);
            // A refused switch leaves _mode as it was, so this shows the old page again.
            fetch();
        };
    }
    if (description == "close")
        return [this](engine::Ref*) { disappearance(); };
    return MetaLayer::get_callback_by_description(description);
}
