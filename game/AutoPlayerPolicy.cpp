/*
 * Plays a battle by turning periodic decisions into BattleAction values performed through _actor.
 * update gathers battle time and runs play when a decision is due; play prepares the first wave,
 * calls an announced one, then either builds or upgrades, never both in one decision. _next
 * carries a chosen tower across decisions until it is built, while _toRaise and _raised split the
 * built towers' positions into those still waiting in the current upgrade round and those done.
 * Every random choice draws from _random, so changing the number or order of draws changes the
 * whole play for a given seed.
 */
#include "game/AutoPlayerPolicy.h"

#include <algorithm>
#include <list>

#include "engine/node/Node.h"
#include "game/BoardLayer.h"
#include "game/gameboard.h"
#include "game/tower.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"

namespace
{
const int kImmortalLives = 99999;
// Part of its countdown an announced wave's icon runs before the wave is called.
const float kWaveCallPart = 1 / 2.5f;
}  // namespace

// _sinceDecision starts at a full interval, so the first update decides at once.
AutoPlayerPolicy::AutoPlayerPolicy(GameBoard& board, Options options, std::vector<BattleAction>* record)
    : _board(board), _actor(board, record), _options(std::move(options)), _random(_options.seed),
      _sinceDecision(kInterval)
{
}

void AutoPlayerPolicy::update(float dt)
{
    _clock += dt;
    _sinceDecision += dt;
    // The small tolerance absorbs float rounding: many short steps may add up to slightly under
    // 1.5 and would otherwise delay the decision by a step.
    if (_sinceDecision + 1e-4f < kInterval)
        return;
    // Reset to zero, not reduced by the interval, so a long step leads to one decision and its
    // excess is dropped.
    _sinceDecision = 0;
    play();
}

void AutoPlayerPolicy::play()
{
    if (_board.isFinished() || !_board.getGameLayer())
        return;
    prepareFirstWave();
    callWave();
    // Comes after callWave, so waves are still called early once building and upgrading have
    // stopped.
    if (_options.buildUntil >= 0 && _clock > _options.buildUntil)
        return;
    // Read after the steps above, so that the extra starting money counts in this decision.
    const int money = ScoreCounter::shared().getMoney(kMoneyGear);
    if (!freePlaces().empty())
        build(money);
    else
        upgrade(money);
}

void AutoPlayerPolicy::prepareFirstWave()
{
    // Once: the money before the first wave would otherwise grow by half at every decision.
    if (_prepared || _board.isGameStarted())
        return;
    _prepared = true;
    BattleAction money;
    money.kind = BattleAction::Kind::money;
    // This is the amount to add, in whole units: 501 in hand gives 250.
    money.number = ScoreCounter::shared().getMoney(kMoneyGear) / 2;
    _actor.perform(money);
    if (!_options.immortal)
        return;
    BattleAction lives;
    lives.kind = BattleAction::Kind::lives;
    lives.number = kImmortalLives;
    _actor.perform(lives);
}

void AutoPlayerPolicy::callWave()
{
    float elapsed = 0;
    float duration = 0;
    if (!_board.getGameLayer()->getWaveCountdown(elapsed, duration))
        return;
    // Before the game starts the wave is called whatever its countdown shows. Later, a countdown
    // of 10 seconds has to pass 4 seconds first.
    if (_board.isGameStarted() && elapsed <= duration * kWaveCallPart)
        return;
    BattleAction call;
    call.kind = BattleAction::Kind::wave;
    _actor.perform(call);
}

void AutoPlayerPolicy::build(int money)
{
    // A tower picked earlier but not yet affordable stays in _next, so the money is saved for it
    // instead of a new draw being made at each decision.
    if (_next.empty())
        _next = pickTower(availableTowers(), money);
    if (_next.empty() || static_cast<int>(mlTowersInfo::shared().getCost(_next, 1)) > money)
        return;
    BoardTowerPlace* place = pickPlace(freePlaces());
    BattleAction build;
    build.kind = BattleAction::Kind::build;
    build.name = _next;
    build.point = place->getPlacePosition();
    // On failure _next is kept and the same tower is tried again at a later decision.
    if (!_actor.perform(build))
        return;
    ++_built;
    _toRaise.push_back(build.point);
    _secondLast = _last;
    _last = _next;
    _next.clear();
}

void AutoPlayerPolicy::upgrade(int money)
{
    // The round is over when no position is left waiting; the towers raised in it become the next
    // round. Both lists are empty when nothing that can still be raised has been built.
    if (_toRaise.empty())
        std::swap(_toRaise, _raised);
    if (_toRaise.empty())
        return;
    const size_t index = randomIndex(_toRaise.size());
    const engine::Point point = _toRaise[index];
    Unit* tower = _board.getTowerInLocation(point);
    // Zero stands for no laboratory limit here, either by option or because the tower reports
    // none; the tower's own maximum level still applies.
    const unsigned limit = tower && !_options.ignoreLabLimit ? tower->getMaxLevelForLevel() : 0;
    // A tower that can go no higher leaves the rounds: it would hold every other tower back.
    if (!tower || tower->getLevel() >= tower->getMaxLevel() || (limit && tower->getLevel() >= limit))
    {
        _toRaise.erase(_toRaise.begin() + static_cast<std::ptrdiff_t>(index));
        return;
    }
    // The position stays in _toRaise, but the next decision draws afresh and may land on a cheaper
    // tower.
    if (static_cast<int>(mlTowersInfo::shared().getCost(tower->getName(), tower->getLevel() + 1)) > money)
        return;
    BattleAction raise;
    raise.kind = BattleAction::Kind::upgrade;
    raise.point = point;
    raise.number = _options.ignoreLabLimit ? 1 : 0;
    if (!_actor.perform(raise))
        return;
    ++_upgraded;
    _raised.push_back(point);
    _toRaise.erase(_toRaise.begin() + static_cast<std::ptrdiff_t>(index));
}

std::vector<std::string> AutoPlayerPolicy::availableTowers() const
{
    std::list<std::string> names;
    mlTowersInfo::shared().fetch(names);
    const std::vector<std::string> excluded = _board.getLevelFile().readParams().exclude;
    std::vector<std::string> towers;
    for (const std::string& name : names)
    {
        if (!_options.onlyTower.empty() && name != _options.onlyTower)
            continue;
        // A tower whose upgrade level is below 1 is left out, as is one that the level file
        // excludes.
        if (UserData::shared().tower_upgradeLevel(name) < 1 ||
            std::find(excluded.begin(), excluded.end(), name) != excluded.end())
            continue;
        towers.push_back(name);
    }
    return towers;
}

std::string AutoPlayerPolicy::pickTower(const std::vector<std::string>& towers, int money)
{
    if (towers.empty())
        return std::string();
    std::string name;
    // With towers A, B and C and the last two built being A and B, only C is accepted, so eight
    // draws can all miss. With one or two kinds they may all have to.
    for (int attempt = 0; attempt < kPickTries; ++attempt)
    {
        name = towers[randomIndex(towers.size())];
        if (name != _last && name != _secondLast)
            return name;
    }
    // Too few kinds to differ from the last two: any the money covers, else the last pick, saved for.
    std::vector<std::string> affordable;
    for (const std::string& tower : towers)
        if (static_cast<int>(mlTowersInfo::shared().getCost(tower, 1)) <= money)
            affordable.push_back(tower);
    return affordable.empty() ? name : affordable[randomIndex(affordable.size())];
}

std::vector<BoardTowerPlace*> AutoPlayerPolicy::freePlaces() const
{
    std::vector<BoardTowerPlace*> places = _board.getGameLayer()->listTowerPlaces();
    places.erase(std::remove_if(places.begin(), places.end(),
                                [](const BoardTowerPlace* place) { return !place->getActive(); }),
                 places.end());
    return places;
}

// Needs a non-empty list, because it takes the front element and randomIndex divides by the count;
// play makes sure of that before calling build.
BoardTowerPlace* AutoPlayerPolicy::pickPlace(const std::vector<BoardTowerPlace*>& places)
{
    const std::vector<engine::Node*> bases = _board.getGameLayer()->getDecorations("base_point");
    if (bases.empty())
        return places[randomIndex(places.size())];
    const engine::Point base = bases[randomIndex(bases.size())]->getPosition();
    BoardTowerPlace* nearest = places.front();
    // The strict comparison keeps the earlier place in the list when two are equally near.
    for (BoardTowerPlace* place : places)
        if (place->getPlacePosition().distance(base) < nearest->getPlacePosition().distance(base))
            nearest = place;
    return nearest;
}
