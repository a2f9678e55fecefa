#pragma once
// The floor of a board step: the same battle on plain structs. Creeps walk the road at half speed up and
// down, burn and are slowed; towers keep a valid target or take the earliest creep in their range
// ellipse through a grid, fire volleys of three, charge and wait; bullets fly to where the creep stood
// and hit when they arrive close enough. Every second tower is a mortar: its shells fly an arc for a
// time of their own and hit when they land close enough.
#include <vector>

#include "engine/base/Types.h"

class PlainBattle
{
public:
    PlainBattle(const std::vector<engine::Point>& road, const std::vector<engine::Point>& towers,
                const std::vector<size_t>& creepSegments, const engine::Size& map, float isometric);
    void step(float dt);
    size_t bullets() const { return _bullets.size(); }

private:
    struct Creep
    {
        engine::Point position;
        size_t segment = 0;
        float velocity = 40;
        float health = 1e9f;
        float slowLeft = 0;
        float fireLeft = 0;
    };
    struct Tower
    {
        engine::Point position;
        int target = -1;
        float timer = 0;
        int shotsLeft = 3;
        bool mortar = false;
    };
    struct Bullet
    {
        engine::Point position;
        engine::Point aim;
        int target = -1;
        bool arc = false;
        engine::Point start;
        float elapsed = 0;
        float duration = 0;
    };

    void walk(Creep& creep, float dt) const;
    void burn(Creep& creep, float dt) const;
    void rebuildGrid();
    bool admitted(const Tower& tower, int creep) const;
    void chooseTarget(Tower& tower);
    void fire(Tower& tower, float dt);
    void fly(float dt);
    // Moves the bullet; true when it has arrived.
    bool flyLine(Bullet& bullet, float dt) const;
    bool flyArc(Bullet& bullet, float dt) const;

    std::vector<engine::Point> _road;
    std::vector<Creep> _creeps;
    std::vector<Tower> _towers;
    std::vector<Bullet> _bullets;
    engine::Size _map;
    float _isometric;
    std::vector<std::vector<int>> _cells;
    int _columns = 0;
    int _rows = 0;
    std::vector<int> _found;
    unsigned _draws = 1;
};
