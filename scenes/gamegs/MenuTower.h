#pragma once
// A built tower's menu: upgrade with the next level's price (greyed while the money does not cover
// it), sell with the refund, each armed by a first tap and done by a tap on the confirmation that
// takes its place; a lock where the laboratory has to raise the tower's cap first, nothing to upgrade
// at the top level. The range circle shows the tower's reach, and the next level's while an upgrade
// is armed.
#include <vector>

#include "ml/IntrusivePtr.h"
#include "scenes/gamegs/BattleMenu.h"

class MenuTower : public BattleMenu
{
public:
    TD_DECLARE_CREATE(MenuTower)
    bool init(GameLayer* layer);

    void setUnit(Unit* tower) override;
    Unit* getUnit() const override { return _unit.ptr(); }
    void appearance() override;
    void disappearance() override;
    void update(float dt) override;

    bool isUpgradeArmed() const { return _upgradeArmed; }
    bool isSellArmed() const { return _sellArmed; }

    void activateUpgrade(engine::Ref* sender, bool available);
    void confirmUpgrade(engine::Ref* sender, bool available);
    void activateSell(engine::Ref* sender);
    void confirmSell(engine::Ref* sender);
    void lockClick(engine::Ref* sender);
    void checkLockedUpgrade();

protected:
    void onChangeMoney(int amount) override;

private:
    void buildDescription(unsigned level);
    void hideConfirmButtons();
    void showOwnRadius();
    unsigned upgradeCost() const;

    IntrusivePtr<Unit> _unit;
    mlMenuItem* _upgrade = nullptr;
    mlMenuItem* _upgradeUn = nullptr;
    mlMenuItem* _sell = nullptr;
    mlMenuItem* _confirm = nullptr;
    mlMenuItem* _confirmUn = nullptr;
    mlMenuItem* _lock = nullptr;
    mlMenuItem* _confirmCurrent = nullptr;
    bool _sellArmed = false;
    bool _upgradeArmed = false;
    // In the order that keeping the menu on screen looks at them.
    std::vector<mlMenuItem*> _buttons;
};
