#pragma once
// One tower card of the card laboratory (factory key "laboratorytoweritem"), named after its tower. Its
// parameters name its parts: "pathto_icon" (the tower picture, "levelimage1" … "levelimage5" by level),
// "pathto_level" (the level text), "pathto_iconupgrade" (shown when the next level can be paid),
// "pathto_iconbuy" (shown while the tower is locked) and "pathto_iconprice" (the gold price of a tower
// that is still to be bought).
#include <string>

#include "ml/IntrusivePtr.h"
#include "ml/MenuItem.h"

class LaboratoryTowerItem : public mlMenuItem
{
public:
    TD_DECLARE_CREATE(LaboratoryTowerItem)
    LaboratoryTowerItem();
    ~LaboratoryTowerItem() override;

    static void bookType();

    bool init() override;
    // Shows the tower's level, picture and badges from the player record and the catalogue.
    void fetch();
    // Refetches when the tower is this card's.
    void onTowerUpgraded(const std::string& tower);

private:
    void showPart(const char* parameter, bool visible);
};
