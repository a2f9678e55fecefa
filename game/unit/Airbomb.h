#pragma once
// The air strike: a plane that drops three bombs near a point. The unit file's actions draw the plane
// and the falling bombs (their landing points are the loader macros "airplane_bomb_posx" + i and
// "airplane_bomb_posy" + i while it loads); the bomb i bursts when its action i + "_bomb_move" has run
// and the strike is over when "3_place" has. Its bursts hurt by sector around their points (each runs the
// event "on_explosion", the strike standing at the point meanwhile). It is not
// one of the board's units: nothing targets it, and the board times it on its own steps.
#include <array>
#include <string>

#include "game/unit/Unit.h"

class Airbomb : public Unit
{
public:
    static constexpr int kBombs = 3;
    // How far from the point, on each axis, a bomb may land.
    static constexpr float kScatter = 50;

    TD_DECLARE_CREATE(Airbomb)
    Airbomb() = default;

    bool init(GameBoard* board, const std::string& directory, const std::string& file,
              const engine::Point& targetPoint);
    // One step of the board: the bombs whose fall has ended burst; at the end the strike dies.
    void advance(float dt);
    // A burst at the point: everything the strike may hit within its radius and sector around it.
    void explosion(const engine::Point& point);
    // The end of the strike: the node leaves the map.
    void die();
    bool isOver() const { return _over; }

    const engine::Point& getTargetPoint() const { return _targetPoint; }
    const std::array<engine::Point, kBombs>& getBombPoints() const { return _bombPoints; }
    int getBombsBurst() const;

private:
    float actionDuration(const std::string& name);

    engine::Point _targetPoint;
    std::array<engine::Point, kBombs> _bombPoints;
    std::array<float, kBombs> _fallTimes{};
    std::array<bool, kBombs> _burst{};
    float _placeTime = 0;
    float _elapsed = 0;
    bool _over = false;
};
