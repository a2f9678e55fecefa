#pragma once
// The build menu on a free place: a button per tower taken into battle with its price (a second,
// greyed button while the money does not cover it). A first tap arms the choice: the description,
// the range circle and a confirmation button over the tapped one; a tap on the confirmation builds.
// An armed choice that cannot be paid yet becomes confirmable as soon as the money arrives. Towers the
// laboratory has not unlocked, and those the level excludes, show a lock and close the menu.
#include <map>
#include <string>

#include "scenes/gamegs/BattleMenu.h"

class MenuCreateTower : public BattleMenu
{
public:
    // The highest price a button shows.
    static constexpr int kMaxShownCost = 999;

    TD_DECLARE_CREATE(MenuCreateTower)
    bool init(GameLayer* layer);

    void appearance() override;
    void disappearance() override;
    void update(float dt) override;

    // The level forbids the tower: its buttons lock.
    void addExludedTower(const std::string& name);
    // The tower of the armed choice, empty when none.
    const std::string& getChosenTower() const { return _chosenTower; }
    mlMenuItem* getConfirm() const { return _confirm; }
    mlMenuItem* getConfirmUnavailable() const { return _confirmUn; }
    mlMenuItem* button(const std::string& tower, bool available) const;

    void onActivate(engine::Ref* sender, bool available);
    void confirmSelect(engine::Ref* sender, bool available);
    void onBlocked(engine::Ref* sender);

protected:
    void onChangeMoney(int amount) override;

private:
    void sortItems();
    void setBlockButton(mlMenuItem* item);
    void changeCost();
    void hideConfirmButton();
    void scalePreviews();
    void keepOnScreen();
    void showPreview(const std::string& tower);

    bool _firstAppearance = true;
    std::string _chosenTower;
    mlMenuItem* _confirm = nullptr;
    mlMenuItem* _confirmUn = nullptr;
    mlMenuItem* _pressed = nullptr;
    engine::Node* _preview = nullptr;
    std::map<std::string, mlMenuItem*> _available;
    std::map<std::string, mlMenuItem*> _unavailable;
};
