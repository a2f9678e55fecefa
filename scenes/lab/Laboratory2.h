#pragma once
// The laboratory as cards ("ini/laboratory2/layer.xml"): one LaboratoryTowerItem per tower of the
// catalogue ("ini/laboratory2/items/" + tower + ".xml", with the macros "towername" and "towerlevel") in
// the scroll menu its parameter "pathto_scroll" names. Touching a card opens the tower's pop-up
// (TowerDescriptionLayer), which pays for the next level; every card follows the upgrades.
#include <string>

#include "ml/IntrusivePtr.h"
#include "scenes/meta/MetaLayer.h"

class LaboratoryTowerItem;
class ScrollMenu;

class Laboratory2 : public MetaLayer
{
public:
    TD_DECLARE_CREATE(Laboratory2)
    Laboratory2();
    ~Laboratory2() override;

    bool init() override;
    // Reports the opening to the tutorials.
    void appearance() override;
    void buildItems();
    void showDescription(const std::string& tower);
    // Pays for and raises the tower's next level; false when refused.
    bool upgradeTower(const std::string& tower);

    ScrollMenu* getScroll();
    LaboratoryTowerItem* getCard(const std::string& tower);

private:
    void onTowerLevel(const std::string& tower);
    void fetchCards();
};
