/*
 * Runs a small tower battle on flat vectors, one fixed pass per call of step. Creep positions are
 * sorted into a grid, towers pick targets from it and fire, bullets fly, and then creeps move and
 * their slow and fire timers run down. Towers and bullets name a creep by its index in _creeps;
 * creeps are not erased, even at zero health, so an index stays valid. Because the grid is filled
 * before anything moves, target choice and aim use the same positions.
 */
#include "bench/battle/PlainBattle.h"

#include <algorithm>
#include <cmath>

namespace
{
const float kCell = 64;
const float kRadius = 160;
const float kBulletSpeed = 500;
const float kBulletRadius = 12;
const float kDamage = 5;
const float kArmor = 1;
const float kArcHeight = 120;
}  // namespace

PlainBattle::PlainBattle(const std::vector<engine::Point>& road, const std::vector<engine::Point>& towers,
                         const std::vector<size_t>& creepSegments, const engine::Size& map, float isometric)
    : _road(road), _map(map), _isometric(isometric)
{
    for (const engine::Point& position : towers)
    {
        Tower tower;
        tower.position = position;
        // The size is read before the push, so towers at indexes 1, 3, 5 become mortars.
        tower.mortar = _towers.size() % 2 == 1;
        _towers.push_back(tower);
    }
    for (size_t segment : creepSegments)
    {
        Creep creep;
        // Each segment must be a valid index into road; it is not checked here.
        creep.position = road[segment];
        creep.segment = segment;
        _creeps.push_back(creep);
    }
    // Rounding up keeps a partial last cell: a width of 1000 gives 16 columns, not 15.
    _columns = static_cast<int>(std::ceil(map.width / kCell));
    _rows = static_cast<int>(std::ceil(map.height / kCell));
    _cells.resize(static_cast<size_t>(_columns * _rows));
}

void PlainBattle::step(float dt)
{
    rebuildGrid();
    for (Tower& tower : _towers)
        chooseTarget(tower);
    for (Tower& tower : _towers)
        fire(tower, dt);
    fly(dt);
    for (Creep& creep : _creeps)
    {
        walk(creep, dt);
        burn(creep, dt);
    }
}

void PlainBattle::walk(Creep& creep, float dt) const
{
    const float length = creep.velocity * dt;
    engine::Point d;
    while (creep.segment < _road.size())
    {
        d = _road[creep.segment] - creep.position;
        // A waypoint nearer than one step counts as reached, so the creep heads for the next
        // instead of overshooting. A creep starting on its waypoint skips it at once.
        if (d.length() / length >= 1)
            break;
        ++creep.segment;
    }
    d = d.normalized();
    // The factor is 1 for level movement and 0.5 for vertical: a length of 4 moves 4 units
    // sideways but 2 up or down.
    creep.position = creep.position + d * length * (std::fabs(d.x) + 1) / 2;
}

void PlainBattle::burn(Creep& creep, float dt) const
{
    creep.slowLeft = std::max(0.f, creep.slowLeft - dt);
    creep.fireLeft = std::max(0.f, creep.fireLeft - dt);
    // Walking comes before this in a step, so the new speed, 28 when slowed, counts from the next
    // step.
    creep.velocity = creep.slowLeft > 0 ? 40 * 0.7f : 40;
    creep.health -= std::min(dt, creep.fireLeft);
}

void PlainBattle::rebuildGrid()
{
    for (std::vector<int>& cell : _cells)
        cell.clear();
    for (size_t i = 0; i < _creeps.size(); ++i)
    {
        const engine::Point& p = _creeps[i].position;
        if (!(30 < p.x && p.x < _map.width - 30 && 30 < p.y && p.y < _map.height - 30))
            continue;
        const int c = std::min(_columns - 1, static_cast<int>(p.x / kCell));
        const int r = std::min(_rows - 1, static_cast<int>(p.y / kCell));
        _cells[static_cast<size_t>(r * _columns + c)].push_back(static_cast<int>(i));
    }
}

bool PlainBattle::admitted(const Tower& tower, int creep) const
{
    const engine::Point& p = _creeps[static_cast<size_t>(creep)].position;
    // Tested again here because a target kept from an earlier step does not come from the grid.
    if (!(30 < p.x && p.x < _map.width - 30 && 30 < p.y && p.y < _map.height - 30))
        return false;
    const float dx = p.x - tower.position.x;
    const float dy = _isometric * std::fabs(p.y - tower.position.y);
    return _creeps[static_cast<size_t>(creep)].health > 0 && dx * dx + dy * dy <= kRadius * kRadius;
}

void PlainBattle::chooseTarget(Tower& tower)
{
    if (tower.target >= 0 && admitted(tower, tower.target))
        return;
    tower.target = -1;
    _found.clear();
    // Dividing undoes the vertical scaling in admitted: with _isometric at 2, the range reaches 80
    // up and down.
    const float upDown = kRadius / _isometric;
    const int c0 = std::max(0, static_cast<int>((tower.position.x - kRadius) / kCell));
    const int c1 = std::min(_columns - 1, static_cast<int>((tower.position.x + kRadius) / kCell));
    const int r0 = std::max(0, static_cast<int>((tower.position.y - upDown) / kCell));
    const int r1 = std::min(_rows - 1, static_cast<int>((tower.position.y + upDown) / kCell));
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
        {
            const std::vector<int>& cell = _cells[static_cast<size_t>(r * _columns + c)];
            _found.insert(_found.end(), cell.begin(), cell.end());
        }
    // Cells are gathered by place, so sorting is what makes the lowest creep index win.
    std::sort(_found.begin(), _found.end());
    for (int creep : _found)
        if (admitted(tower, creep))
        {
            tower.target = creep;
            return;
        }
}

void PlainBattle::fire(Tower& tower, float dt)
{
    tower.timer -= dt;
    if (tower.target < 0 || tower.timer > 0)
        return;
    // Reloading takes a turn of its own: shots at about 0, 0.1 and 0.2 s, reload at 0.3, next shot
    // at 0.9.
    if (tower.shotsLeft == 0)
    {
        tower.shotsLeft = 3;
        tower.timer += 0.6f;
        return;
    }
    --tower.shotsLeft;
    tower.timer += 0.1f;
    Bullet bullet;
    bullet.position = tower.position;
    bullet.aim = _creeps[static_cast<size_t>(tower.target)].position;
    bullet.target = tower.target;
    if (tower.mortar)
    {
        // Flight times of 0.3 to 0.7 s, as the board's shells draw them.
        _draws = _draws * 1103515245u + 12345u;
        bullet.arc = true;
        bullet.start = tower.position;
        // The 16 bits taken give a fraction below 1. The first draw yields 50814, about 0.61 s.
        bullet.duration = 0.3f + 0.4f * static_cast<float>(_draws >> 8 & 0xFFFF) / 65536.f;
    }
    _bullets.push_back(bullet);
}

bool PlainBattle::flyLine(Bullet& bullet, float dt) const
{
    const engine::Point toAim = bullet.aim - bullet.position;
    const float step = std::min(dt * kBulletSpeed, toAim.length());
    bullet.position = bullet.position + toAim.normalized() * step;
    return bullet.position.distance(bullet.aim) <= kBulletRadius;
}

bool PlainBattle::flyArc(Bullet& bullet, float dt) const
{
    bullet.elapsed += dt;
    const float k = std::min(bullet.elapsed / bullet.duration, 1.f);
    bullet.position = bullet.start + (bullet.aim - bullet.start) * k;
    // The lift is 0 at both ends and 120 halfway; at k = 0.25 it is 90.
    bullet.position.y += (1 - (2 * k - 1) * (2 * k - 1)) * kArcHeight;
    return k >= 1;
}

void PlainBattle::fly(float dt)
{
    for (Bullet& bullet : _bullets)
    {
        if (!(bullet.arc ? flyArc(bullet, dt) : flyLine(bullet, dt)))
            continue;
        Creep& creep = _creeps[static_cast<size_t>(bullet.target)];
        // Measured to where the creep is now, so one that walked away from the aim point is
        // missed.
        if (bullet.position.distance(creep.position) < kBulletRadius)
        {
            creep.health -= std::max(0.f, kDamage - kArmor);
            creep.slowLeft = std::max(creep.slowLeft, 1.f);
            creep.fireLeft = std::max(creep.fireLeft, 1.f);
        }
        // Hit or miss, an arrived bullet is marked here and erased after the loop, which keeps the
        // iteration valid.
        bullet.target = -1;
    }
    _bullets.erase(
        std::remove_if(_bullets.begin(), _bullets.end(), [](const Bullet& b) { return b.target < 0; }),
        _bullets.end());
}
