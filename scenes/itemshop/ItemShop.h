#pragma once
// The item shop ("ini/itemshop/itemshop.xml"): one card per bonus item of "ini/bonusitems.xml"
// ("ini/itemshop/item.xml") in a scroll menu, with its picture, description, the number the player owns
// and its gold price. A purchase adds one item to the player record and flies its picture to the
// currency bar ("ini/itemshop/itemfly.xml"); a card whose price is above the player's gold has its buy
// button disabled and says so. An item the battle cannot make (no unit file of its name) is not sold.
#include <map>
#include <string>

#include "ml/IntrusivePtr.h"
#include "scenes/meta/MetaLayer.h"

class ScrollMenu;
class mlMenuItem;

class ItemShop : public MetaLayer
{
public:
    struct BonusItem
    {
        int cost = 0;
        // The number under which the record counts the owned items.
        int index = 0;
    };

    TD_DECLARE_CREATE(ItemShop)
    ItemShop();
    ~ItemShop() override;

    bool init() override;
    // "close"; the rest as LayerExt.
    Callback get_callback_by_description(const std::string& description) override;

    void loadDefaultValues();
    void buildItem(const std::string& name);
    void refreshItems();
    // 0 for an item missing from the catalogue.
    int getCost(const std::string& name) const;
    int getIndex(const std::string& name) const;
    // The battle can drop it: its unit exists.
    static bool isUsable(const std::string& name);
    void runFly(const std::string& name);
    void fadeenter();
    void fadeexit();

    void cb_buy(engine::Ref* sender, const std::string& name);
    void cb_info(engine::Ref* sender, const std::string& name);
    void cb_close(engine::Ref* sender);

    ScrollMenu* getList();
    mlMenuItem* getItem(const std::string& name);

private:
    void refreshItem(mlMenuItem& item, const std::string& name);

    std::map<std::string, BonusItem> _items;
};
