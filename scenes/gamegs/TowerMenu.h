#pragma once
// A pop-up menu over the battlefield (building on a place, a tower's upgrade and sale, digging a place
// out), as the game layer sees it: it opens at a point of the map or on a tower, and closes. The layer
// holds three of them, one of each kind (MenuCreateTower, MenuTower, MenuDig); a TowerMenuSlot stands in
// for a menu whose description cannot be loaded.
#include "engine/base/Types.h"
#include "engine/node/Node.h"
#include "ml/IntrusivePtr.h"

class Unit;

class TowerMenu
{
public:
    enum class Kind
    {
        build,
        tower,
        dig,
    };

    virtual ~TowerMenu() = default;
    virtual engine::Node* asNode() = 0;
    // Where the menu opens, in map coordinates (the selected place's position).
    virtual void setClickPoint(const engine::Point& point) = 0;
    virtual const engine::Point& getClickPoint() const = 0;
    // The tower the menu is about (the tower menu).
    virtual void setUnit(Unit* tower) = 0;
    virtual Unit* getUnit() const = 0;
    virtual void appearance() = 0;
    virtual void disappearance() = 0;
};

// A menu that shows nothing of its own: it remembers what it was opened on.
class TowerMenuSlot : public engine::Node, public TowerMenu
{
public:
    static IntrusivePtr<TowerMenuSlot> create(Kind kind);
    explicit TowerMenuSlot(Kind kind) : _kind(kind) {}

    Kind getKind() const { return _kind; }
    engine::Node* asNode() override { return this; }
    void setClickPoint(const engine::Point& point) override { _clickPoint = point; }
    const engine::Point& getClickPoint() const override { return _clickPoint; }
    void setUnit(Unit* tower) override { _unit = tower; }
    Unit* getUnit() const override { return _unit; }
    void appearance() override { ++_appearances; }
    void disappearance() override {}
    // How often the menu was opened.
    int getAppearances() const { return _appearances; }

private:
    Kind _kind;
    engine::Point _clickPoint;
    Unit* _unit = nullptr;
    int _appearances = 0;
};
