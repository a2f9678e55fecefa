#pragma once
// A hero's button in the battle interface: the hero's picture (alive, down, chosen) with its health
// under it; while the hero lies dead the bar fills up as the countdown to its revival runs, and the
// button may offer an instant revival for gold ("resurrect").
#include <string>

#include "engine/menu/Menu.h"
#include "engine/sprite/ProgressTimer.h"
#include "engine/sprite/Sprite.h"
#include "game/unit/Unit.h"
#include "ml/IntrusivePtr.h"
#include "ml/MenuItem.h"

class HeroIcon : public mlMenuItem
{
public:
    TD_DECLARE_CREATE(HeroIcon)
    HeroIcon();
    ~HeroIcon() override;

    // Loads xmlPath into the button, then takes the images of the hero's name.
    bool init(const std::string& heroName, const std::string& xmlPath, const engine::MenuCallback& callback);
    // Exactly once, with a hero: the button follows its health.
    void setHero(Unit* hero);
    Unit* getHero() const { return _hero.ptr(); }
    // The chosen look (and the hero's "onselect" / "ondeselect").
    void showCancel(bool on);
    void listenHeroHealth(float current, float maximum);
    // Ends the death of the hero at once for the resurrection price in gold. Only a hero that lies dead
    // rises, and only when the gold covers the price; true when it rose.
    bool resurrect(bool withDialog);
    // The resurrection offer shows exactly while the button is disabled (the hero is dead) and the
    // button uses dialogs.
    void setEnabled(bool on) override;

    // "usedialog"; the rest as the item.
    bool setProperty(const std::string& name, const std::string& value) override;
    using mlMenuItem::setProperty;
    // "resurrect"; the rest as the item.
    Callback get_callback_by_description(const std::string& name) override;

    engine::ProgressTimer* getHealthBar() const { return _healthBar.ptr(); }
    engine::Node* getResurrectionMenu() const { return _resurrectionMenu.ptr(); }

private:
    void findHealthBar(const std::string& folder);
    void findResurrectionMenu();

    IntrusivePtr<Unit> _hero;
    IntrusivePtr<engine::ProgressTimer> _healthBar;
    IntrusivePtr<engine::Node> _selection;
    IntrusivePtr<engine::Node> _resurrectionMenu;
    std::string _imageDeselected;
    std::string _imageSelected;
    bool _useDialog = false;
};
