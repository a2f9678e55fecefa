/*
 * Turns one target point into three scattered impact points, hands them to the unit file through
 * loader macros, and plays the bursts against a clock. Durations of named actions, read after a
 * successful load, form the schedule. advance() adds up the board's steps, fires each burst once
 * when its time comes, and ends the strike when both the bursts and the placing time are done.
 */
#include "game/unit/Airbomb.h"

#include "engine/action/FiniteTimeAction.h"
#include "game/BoardLayer.h"
#include "game/gameboard.h"
#include "ml/Conversions.h"
#include "ml/Random.h"
#include "ml/loadxml/Macros.h"

bool Airbomb::init(GameBoard* board, const std::string& directory, const std::string& file,
                   const engine::Point& targetPoint)
{
    _targetPoint = targetPoint;
    engine::Random48& random = board ? board->random() : engine::Random48::global();
    xmlLoader::macros::Temporal::Pairs macros;
    for (int i = 0; i < kBombs; ++i)
    {
        // Each axis is drawn separately, so a target x of 300 puts the bomb between 250 and 350,
        // in a square and not a circle.
        const float dx = kScatter * rand_minus1_1(random);
        const float dy = kScatter * rand_minus1_1(random);
        _bombPoints[i] = targetPoint + engine::Point(dx, dy);
        const std::string n = toStr(i + 1);
        macros.emplace_back("airplane_bomb_posx" + n, floatToStr(_bombPoints[i].x));
        macros.emplace_back("airplane_bomb_posy" + n, floatToStr(_bombPoints[i].y));
    }
    {
        // The macros have to be in force while the file is read; the scope ends with the load.
        const xmlLoader::macros::Temporal scope(macros);
        if (!Unit::init(board, directory, file))
            return false;
    }
    for (int i = 0; i < kBombs; ++i)
        _fallTimes[i] = actionDuration(toStr(i + 1) + "_bomb_move");
    _placeTime = actionDuration("3_place");
    runEvent("run");
    return true;
}

// An action that is absent or not finite counts as 0, so its bomb bursts on the first step.
float Airbomb::actionDuration(const std::string& name)
{
    const auto* action = dynamic_cast<const engine::FiniteTimeAction*>(getAction(name));
    return action ? action->getDuration() : 0.f;
}

void Airbomb::advance(float dt)
{
    if (_over)
        return;
    // die() leaves the parent, which may hold the last reference to this object.
    IntrusivePtr<Airbomb> keep(this);
    _elapsed += dt;
    // One long step can burst several bombs, in index order.
    for (int i = 0; i < kBombs; ++i)
        if (!_burst[i] && _elapsed >= _fallTimes[i])
        {
            _burst[i] = true;
            explosion(_bombPoints[i]);
        }
    if (getBombsBurst() == kBombs && _elapsed >= _placeTime)
        die();
}

int Airbomb::getBombsBurst() const
{
    int burst = 0;
    for (bool done : _burst)
        burst += done ? 1 : 0;
    return burst;
}

void Airbomb::explosion(const engine::Point& point)
{
    // The damage call takes only the unit, so the strike itself must stand at the point; its place
    // and order are put back afterwards.
    const engine::Point position = getPosition();
    const int z = getLocalZOrder();
    setPosition(point);
    runEvent("on_explosion");
    if (GameBoard* board = getGameBoard())
    {
        board->applyDamageBySector(this);
        if (board->getGameLayer())
            board->getGameLayer()->shake(1);
    }
    setPosition(position);
    setLocalZOrder(z);
}

void Airbomb::die()
{
    _over = true;
    removeFromParent();
}
