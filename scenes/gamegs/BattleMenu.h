#pragma once
// What the three pop-up menus over the battlefield share: a scroll menu of buttons loaded from
// "ini/gamescene", the game layer it belongs to, the point on the map it follows every frame, and its
// view of the in-battle money, which it watches while open.
#include <string>

#include "ml/IntrusivePtr.h"
#include "ml/NodeExt.h"
#include "ml/ScrollMenu.h"
#include "scenes/gamegs/TowerMenu.h"

class GameLayer;
class mlMenuItem;

class BattleMenu : public ScrollMenu, public NodeExt, public TowerMenu
{
public:
    // Buttons keep this far from the top and bottom edges of the screen.
    static constexpr float kEdgeMargin = 10;

    engine::Node* as_node_pointer() override { return this; }
    engine::Node* asNode() override { return this; }
    void setClickPoint(const engine::Point& point) override;
    const engine::Point& getClickPoint() const override { return _clickPoint; }
    void setUnit(Unit* tower) override {}
    Unit* getUnit() const override { return nullptr; }
    bool isClosed() const { return _closed; }
    GameLayer* getLayer() const { return _layer; }
    // The item of that name, or null.
    mlMenuItem* item(const std::string& name) const;

    void update(float dt) override;

protected:
    bool init(GameLayer* layer, const std::string& file);
    // Watching the in-battle money: onChangeMoney with every new amount (and once at once).
    void observeMoney(bool on);
    virtual void onChangeMoney(int amount) = 0;
    static int money();
    // Where the menu stands on the screen: its anchor point on the map, in the interface's space.
    engine::Point anchorOnScreen(const engine::Point& mapPoint) const;
    // How far the item's box, with the menu at `menuPosition`, lies beyond the screen's top or bottom
    // margin: the vertical move that brings it back (0 when inside).
    float edgeShift(const engine::Node* item, const engine::Point& menuPosition) const;
    // Puts "desc" on the side of the menu that faces the middle of the screen.
    void placeDescription();
    // The five texts of "desc" for a tower at a level; `textLevel` gives the description text.
    void describeTower(const std::string& name, unsigned level, unsigned textLevel);
    static void setText(engine::Node* node, const std::string& path, const std::string& text);
    static void setCost(engine::Node* button, int cost);
    static bool showItem(engine::Node* item, bool on);

    GameLayer* _layer = nullptr;
    bool _closed = true;
    engine::Point _clickPoint;
};
