#pragma once
// The menu on a place that must first be dug out: one button with the dig cost (greyed while the
// money does not cover it); a first tap shows the confirmation, a tap on it digs.
#include "scenes/gamegs/BattleMenu.h"

class MenuDig : public BattleMenu
{
public:
    TD_DECLARE_CREATE(MenuDig)
    bool init(GameLayer* layer);

    void setClickPoint(const engine::Point& point) override;
    void appearance() override;
    void disappearance() override;

    void activate(engine::Ref* sender, bool available);
    void confirmSelect(engine::Ref* sender, bool available);

protected:
    void onChangeMoney(int amount) override;

private:
    void hideAll();

    mlMenuItem* _dig = nullptr;
    mlMenuItem* _digUn = nullptr;
    mlMenuItem* _confirm = nullptr;
    mlMenuItem* _confirmUn = nullptr;
};
