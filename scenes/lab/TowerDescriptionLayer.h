#pragma once
// The pop-up of one tower in the laboratory ("ini/laboratory2/itemDescription.xml"): its current and
// next-level damage, range and rate of fire, the price of the next level, and the button that buys it
// (callback "upgrade"). The description reads the tower through macros set while it loads:
// "tower_name", "tower_name_localised", "tower_level", "tower_levelnext", "tower_dmg", "tower_rng",
// "tower_rte", "tower_dmg_inc" … (what the next level adds, "+N" or empty), "tower_dmg_vis" …,
// "tower_price", "upgrade_availabled", "enough_money", "tower_bought" and "tower_coinprice". A tower
// with a gold price that is still to be bought is bought here (callback "purchase").
#include <functional>
#include <string>

#include "ml/IntrusivePtr.h"
#include "scenes/meta/MetaLayer.h"

class TowerDescriptionLayer : public MetaLayer
{
public:
    // Raises the tower; false when refused (the pop-up then stays and says why).
    using Upgrade = std::function<bool(const std::string& tower)>;
    static constexpr const char* kDescription = "ini/laboratory2/itemDescription.xml";

    TD_DECLARE_CREATE(TowerDescriptionLayer)
    TowerDescriptionLayer();
    ~TowerDescriptionLayer() override;

    bool init(const std::string& tower, const Upgrade& upgrade, const std::string& path);
    // "upgrade", "purchase"; the rest as LayerExt.
    Callback get_callback_by_description(const std::string& description) override;
    // Closes the pop-up after an upgrade.
    void cb_upgrade();
    void cb_purchase();
    const std::string& getTower() const { return _tower; }

private:
    std::string _tower;
    Upgrade _upgrade;
};
