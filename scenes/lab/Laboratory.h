#pragma once
// The laboratory as a list ("ini/laboratory/lab.xml"): one card per tower of the catalogue
// ("ini/laboratory/item.xml", loaded with the macro "tower_name") in the scroll menu "container". A card
// shows the tower's laboratory level (five marks), its damage, range and rate-of-fire bars and the price
// of the next level; "buy" previews the next level and asks for confirmation, "confirm" pays in gold and
// raises the level. Towers with a gold price are bought here first, and in the "select" mode the player
// chooses the towers taken into battle. Refusals are said in the message line.
#include <map>
#include <string>

#include "ml/IntrusivePtr.h"
#include "scenes/meta/MetaLayer.h"

class ScrollMenu;
class mlMenuItem;

class Laboratory : public MetaLayer
{
public:
    // The opacity of the cards other than the selected one.
    static constexpr int kDimmedOpacity = 64;

    TD_DECLARE_CREATE(Laboratory)
    Laboratory();
    ~Laboratory() override;

    bool init() override;
    // "close"; "mode_" + mode; the rest as LayerExt.
    Callback get_callback_by_description(const std::string& description) override;
    // Reports the opening to the tutorials.
    void appearance() override;

    void buildItem(const std::string& tower);
    void selectTower(const std::string& tower);
    // Pays for and raises the tower's next level; false (said why) when refused.
    bool upgradeTower(const std::string& tower);
    void showConfirmMenu(const std::string& tower, bool show);
    void switchInfoBox(const std::string& tower, bool show);
    // `confirm`: the mark of the next level is shown as the one to buy.
    void setIndicator(const std::string& tower, bool confirm);
    void setCost(const std::string& tower);
    // `preview`: the bars also show what the next level adds.
    void setParam(const std::string& tower, bool preview);
    void setIcon(const std::string& tower, bool preview);
    void setPlayable(const std::string& tower);
    // Every card dimmed but the tower's (none dimmed for an empty name).
    void normalStateForAllItemExcept(const std::string& tower);
    void fadeenter();
    void fadeexit();

    void cb_select(const std::string& tower);
    void cb_upgrade(const std::string& tower);
    void cb_confirm(const std::string& tower);
    void cb_cancel(const std::string& tower);
    void cb_info(const std::string& tower);
    void cb_purchase(const std::string& tower);
    void cb_playable(const std::string& tower, bool on);
    void cb_mode(const std::string& mode);
    void cb_close();

    ScrollMenu* getContainer();
    mlMenuItem* getItem(const std::string& tower);
    const std::string& getSelected() const { return _selected; }
    const std::string& getMode() const { return _mode; }
    bool isConfirmShown(const std::string& tower) const;

private:
    void wireItem(mlMenuItem& item, const std::string& tower);
    void refreshItem(const std::string& tower);
    void refreshAll();
    void refreshMenus(mlMenuItem& item, const std::string& tower);
    void refreshPlayableCount();
    void setBar(mlMenuItem& item, const std::string& name, int value, int next);
    void refuse(const char* reason);
    engine::Node* part(const std::string& tower, const std::string& path);

    std::string _imagesPath;
    std::string _selected;
    std::string _mode = "upgrade";
    std::map<std::string, bool> _confirmShown;
    std::map<std::string, bool> _infoShown;
};
