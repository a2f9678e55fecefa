/*
 * Shows one tower's figures and lets the player raise or buy it. init() collects the figures as
 * macros, loads the description while they are in force, then sets button visibility and prices on
 * the loaded nodes, so the load must come first. Button names in the description are turned into
 * callbacks here. Raising goes through the function given by the opener, whereas buying calls
 * TowerUpgrade directly; either closes the pop-up on success and otherwise states the reason.
 */
#include "scenes/lab/TowerDescriptionLayer.h"

#include "game/tower.h"
#include "ml/Conversions.h"
#include "ml/Language.h"
#include "ml/loadxml/Macros.h"
#include "scenes/lab/TowerUpgrade.h"
#include "support/LaboratoryLevel.h"
#include "support/ScoreCounter.h"

namespace
{
// The three values of a level, and what the next level adds.
void addValues(xmlLoader::macros::Temporal::Pairs& macros, const char* name, int now, int next)
{
    // For "dmg" with 20 now and 25 next, this gives "tower_dmg" 20, "tower_dmg_inc" "+5" and a
    // true "tower_dmg_vis". Without a rise the increment is empty and the flag false.
    const std::string key = std::string("tower_") + name;
    macros.emplace_back(key, toStr(now));
    macros.emplace_back(key + "_inc", next > now ? "+" + toStr(next - now) : std::string());
    macros.emplace_back(key + "_vis", toStr<bool>(next > now));
}
}  // namespace

TowerDescriptionLayer::TowerDescriptionLayer() = default;

TowerDescriptionLayer::~TowerDescriptionLayer() = default;

bool TowerDescriptionLayer::init(const std::string& tower, const Upgrade& upgrade, const std::string& path)
{
    if (!MetaLayer::init())
        return false;
    _tower = tower;
    _upgrade = upgrade;
    const mlTowersInfo& towers = mlTowersInfo::shared();
    const int level = TowerUpgrade::level(tower);
    // A locked tower is at level 0, so its figures are taken from level 1, while "tower_level"
    // still reports the true level.
    const unsigned shown = static_cast<unsigned>(std::max(1, level));
    const unsigned next = static_cast<unsigned>(nextLaboratoryLevel(static_cast<int>(shown)));
    const int price = TowerUpgrade::nextPrice(tower);
    xmlLoader::macros::Temporal::Pairs macros = {
        {"tower_name", tower},
        {"tower_name_localised", Language::shared().string(tower + "_name")},
        {"tower_level", toStr(level)},
        {"tower_levelnext", toStr(nextLaboratoryLevel(level))},
        {"tower_price", toStr(price)},
        {"upgrade_availabled", toStr<bool>(level < kMaxLaboratoryLevel)},
        {"enough_money", toStr<bool>(price <= ScoreCounter::shared().getMoney(kMoneyGold))},
        {"tower_bought", toStr<bool>(TowerUpgrade::isBought(tower))},
        {"tower_coinprice", toStr(towers.get_coin_price(tower))},
    };
    addValues(macros, "dmg", towers.get_dmg(tower, shown), towers.get_dmg(tower, next));
    addValues(macros, "rng", towers.get_rng(tower, shown), towers.get_rng(tower, next));
    addValues(macros, "rte", towers.get_spd(tower, shown), towers.get_spd(tower, next));
    {
        // The macros last only for this block; the description has to be loaded inside it.
        xmlLoader::macros::Temporal set(macros);
        load(path);
    }
    const bool locked = TowerUpgrade::isLocked(tower);
    const bool bought = TowerUpgrade::isBought(tower);
    // At most one of the two buttons shows: upgrade needs a bought tower, purchase one not yet
    // bought, and a locked tower gets neither.
    setVisible("window/menu/upgrade", bought && !locked && level < kMaxLaboratoryLevel);
    setVisible("window/menu/purchase", !bought && !locked);
    setVisible("window/maxlevel", level >= kMaxLaboratoryLevel);
    // The two buttons carry different prices: that of the next laboratory level and that of the
    // tower itself.
    setPrice(getChildByPath("window/menu/upgrade"), price);
    setPrice(getChildByPath("window/menu/purchase"), towers.get_coin_price(tower));
    if (locked)
        say(TowerUpgrade::reason(TowerUpgrade::Result::locked));
    setDisapparanceOnBackButton();
    return true;
}

NodeExt::Callback TowerDescriptionLayer::get_callback_by_description(const std::string& description)
{
    if (description == "upgrade")
        return [this](engine::Ref*) { cb_upgrade(); };
    if (description == "purchase")
        return [this](engine::Ref*) { cb_purchase(); };
    // Names not handled here go to the base class, so its common callbacks keep working.
    return LayerExt::get_callback_by_description(description);
}

void TowerDescriptionLayer::cb_upgrade()
{
    // A second press while the pop-up is closing would otherwise pay for another level.
    if (isClosing() || !_upgrade)
        return;
    // Holds a reference until the method ends, because the callback or the closing may release the
    // pop-up while its members are still needed.
    IntrusivePtr<TowerDescriptionLayer> keep(this);
    // The callback returns only true or false, so the reason for a refusal is worked out
    // beforehand, with gold included.
    const TowerUpgrade::Result blocked = TowerUpgrade::check(_tower, true);
    if (_upgrade(_tower))
        disappearance();
    else
        say(TowerUpgrade::reason(blocked));
}

void TowerDescriptionLayer::cb_purchase()
{
    if (isClosing())
        return;
    IntrusivePtr<TowerDescriptionLayer> keep(this);
    // buy() returns its own reason, so no check is needed ahead of it.
    const TowerUpgrade::Result result = TowerUpgrade::buy(_tower);
    if (result == TowerUpgrade::Result::done)
        disappearance();
    else
        say(TowerUpgrade::reason(result));
}
