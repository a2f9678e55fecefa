/*
 * Runs one battle: it loads a level, advances it in fixed steps and moves units between lists that
 * mark their stage of life. A unit enters through addUnit(), waits in _pendingUnits while _units
 * is locked, goes to _dyingUnits when its health runs out and leaves in death(); creeps that reach
 * the end leave through remove(). Units point at one another, so each way out ends with
 * dropReferences(). Money and lives are kept in the shared ScoreCounter, the score and stars in
 * _finishParams. The layer is optional, and most steps work without one.
 */
#include "game/gameboard.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "game/BoardHash.h"
#include "game/BoardLayer.h"
#include "game/BoardReports.h"
#include "game/RouteChoice.h"
#include "game/RoutesReader.h"
#include "game/TargetRules.h"
#include "game/events/EventContexts.h"
#include "game/events/EventsGame.h"
#include "game/mlUnitInfo.h"
#include "game/tower.h"
#include "game/unit/Bullet.h"
#include "game/unit/Hero.h"
#include "game/unit/HeroExp.h"
#include "game/unit/UnitDesant.h"
#include "game/unit/UnitUnstoppable.h"
#include "game/unit/UnitWithFadeEffects.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/Config.h"
#include "ml/Conversions.h"
#include "ml/Geometry.h"
#include "ml/Resources.h"
#include "ml/events/EventsList.h"
#include "ml/loadxml/Macros.h"
#include "support/Achievements.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "support/WallClock.h"

// Shared by all boards. When it is not empty, createHeroes() takes these indices instead of the
// player's selection.
std::vector<unsigned> GameBoard::heroesOnLevel;

namespace
{

// The z order of units on the layer.
const int kUnitZ = 20;

// The name may be a macro such as "##sound_wavestart##", which is resolved to the real sound
// before it is played.
void playSound(const std::string& name)
{
    AudioEngine::shared().playEffect(xmlLoader::macros::parse(name));
}

void achievement(const std::string& event, int count)
{
    Achievements::shared().process(event, count);
}

bool contains(const GameBoard::Units& units, const Unit* unit)
{
    return std::find(units.begin(), units.end(), unit) != units.end();
}

}  // namespace

// The global generator gives just the seed. Route choice and skill spots then draw from the
// board's own generator, so an extra draw there shifts the later ones.
GameBoard::GameBoard() : _random(engine::Random48::global().next31()) {}

// Counted pointers between units form cycles that would keep them alive for good, so the
// references are dropped first. The board pointer is cleared because a unit held elsewhere can
// outlive the board. Heroes are also in _heroes, and one that is in two lists simply goes through
// this twice.
GameBoard::~GameBoard()
{
    EventContexts::unbind(this);
    // Units hold each other (targets, damagers, a bullet's shooter); their references go with the board.
    for (Units* list : {&_units, &_pendingUnits, &_dyingUnits, &_finishedUnits, &_heroes})
        for (const IntrusivePtr<Unit>& unit : *list)
        {
            unit->dropReferences();
            unit->setGameBoard(nullptr);
        }
    for (const IntrusivePtr<Airbomb>& strike : _airStrikes)
        strike->setGameBoard(nullptr);
}

bool GameBoard::init()
{
    _skillParams.load();
    UserData::shared().checkDefaultBonusesItems();
    EventsGame::book();
    return true;
}

// --- money ----------------------------------------------------------------------------------------

int GameBoard::money() const
{
    return ScoreCounter::shared().getMoney(kMoneyGear);
}

int GameBoard::lives() const
{
    return ScoreCounter::shared().getMoney(kMoneyLives);
}

// Adds to the in-battle money that towers are bought with. The score shown at the end is another
// value, which death() sums up and writeGameScore() stores.
void GameBoard::addLevelScore(int score)
{
    ScoreCounter::shared().addMoney(kMoneyGear, score, false);
}

void GameBoard::subHealth(int health)
{
    ScoreCounter::shared().subMoney(kMoneyLives, health, false, "game:playerdamage");
}

void GameBoard::setStartScore(int score)
{
    ScoreCounter::shared().setMoney(kMoneyGear, score, false);
}

void GameBoard::setStartHealth(int health)
{
    ScoreCounter::shared().setMoney(kMoneyLives, health, false);
}

void GameBoard::writeGameScore(int score)
{
    ScoreCounter::shared().setMoney(kMoneyScore, score, false);
}

// --- the level -------------------------------------------------------------------------------------

bool GameBoard::loadLevel(int levelIndex, GameMode mode)
{
    _levelIndex = levelIndex;
    _mode = mode;
    if (!_level.open(levelIndex, mode))
        return false;
    loadLevelParams();
    std::vector<TripleRoute> routes = readRoutes(_level.map().child("routes"), _level.file());
    _events = _level.readEvents();
    _waveGenerator.load(_level.wavesElement(), mode == GameMode::survival || mode == GameMode::multiplayer,
                        _level.file());
    // The context is bound before the layer loads the level, so an event run from it can find this
    // board from then on.
    if (_layer)
    {
        EventContexts::bind(_layer->getEventContext(), this);
        _layer->loadLevel(levelIndex, _level.map());
        _boardSize = _layer->getMapSize();
    }
    // The routes must be set before the heroes are made: createHeroes() picks the base point by
    // its distance to them.
    setCreepsRoutes(routes);
    placeTowerPlaces();
    if (heroesAllowed())
        createHeroes();
    return true;
}

void GameBoard::loadLevelParams()
{
    const LevelFile::Params params = _level.readParams();
    // Reset first, so that an exclusion in the level loaded before does not carry over to this
    // one.
    _heroesExcluded = false;
    for (const std::string& name : params.exclude)
    {
        if (name == "hero")
            _heroesExcluded = true;
        if (_layer)
            _layer->excludeTower(name);
    }
    setStartScore(params.startScore);
    setStartHealth(params.healths);
    writeGameScore(0);
    _finishParams.lives = params.healths;
    _finishParams.startLives = params.healths;
    _finishParams.stars = 3;
    _starThresholds = {params.stars[0], params.stars[1], params.stars[2]};
}

void GameBoard::placeTowerPlaces()
{
    if (!_layer)
        return;
    for (const TowerPlaseDef& definition : _level.readTowerPlaces())
        _layer->addTowerPlace(definition);
}

// The level's exclusion wins over everything else. Multiplayer then skips both settings, while the
// other modes need "useHero" and a high enough level: with a minimum of 3, level 2 gets no heroes
// and level 3 does.
bool GameBoard::heroesAllowed() const
{
    if (_heroesExcluded)
        return false;
    if (_mode == GameMode::multiplayer)
        return true;
    const Config& config = Config::shared();
    return config.get<bool>("useHero") && _levelIndex >= config.get<int>("minLevelHero");
}

void GameBoard::startGame()
{
    _waveGenerator.start();
    if (_layer)
        _layer->startGame();
    _startTime = WallClock::shared().now();
    online_onGameStarted();
}

void GameBoard::clear()
{
    EventContexts::unbind(this);
    // The report reads the level, score and lives, so it has to come before they are reset below.
    BoardReports::leaderboard(_levelIndex, _mode, _finishParams.score, _finishParams.lives);
    for (Units* list : {&_units, &_pendingUnits, &_dyingUnits, &_finishedUnits})
    {
        // Clearing the lists alone would not free units that still hold each other.
        for (const IntrusivePtr<Unit>& unit : *list)
            unit->dropReferences();
        list->clear();
    }
    _routes.clear();
    _skillUnitLifetimes.clear();
    _airStrikes.clear();
    _finishParams.score = 0;
    _finishParams.spent = 0;
    _finishParams.lives = 0;
    _finishParams.startLives = 0;
    _finishParams.first = 0;
    _levelIndex = -1;
    _allWavesDone = false;
    _finished = false;
    _waveFinished = false;
    _starThresholds = {1, 1, 1};
    _damageTotals.clear();
}

void GameBoard::runLevelEvent(const std::string& name)
{
    auto found = _events.find(name);
    if (found == _events.end())
        return;
    // Held by its own pointer, so the list stays alive if an event it runs changes _events. A name
    // without a list is no error: onStartWave() asks for names that a level need not have.
    IntrusivePtr<EventsList> list = found->second;
    list->execute(_layer ? _layer->getEventContext() : nullptr);
}

// --- queries ---------------------------------------------------------------------------------------

bool GameBoard::isTowerPlace(const engine::Point& point) const
{
    return _layer && _layer->getTowerPlaceIndex(point) != -1;
}

Unit* GameBoard::getTowerInLocation(const engine::Point& point) const
{
    // A squared distance under 100 means closer than 10 units; a tower exactly 10 away is not
    // found.
    for (const IntrusivePtr<Unit>& unit : _units)
        if (unit->getType() == UnitType::tower && (unit->getPosition() - point).lengthSquared() < 100)
            return unit.ptr();
    return nullptr;
}

TripleRoute GameBoard::getRoute(unsigned layer, const engine::Point& point, float& maxDistance,
                                bool skipHeroOnly) const
{
    // maxDistance is passed on by reference: it is the limit going in and can come back changed,
    // so a caller that loops should know whether it wants a fresh limit each time.
    const TripleRoute* route = findNearestRoute(_routes, point, maxDistance, skipHeroOnly);
    return route ? *route : TripleRoute();
}

std::vector<engine::Point> GameBoard::getRandomRoute(unsigned layer, unsigned& routeIndex,
                                                     RouteSubType& subType)
{
    // routeIndex and subType go in as wishes and may be changed by the choice. The points are
    // copied, so the caller's route does not depend on _routes; an empty result means that no
    // route was found.
    const std::vector<engine::Point>* points = chooseCreepRoute(_routes, layer, routeIndex, subType, _random);
    return points ? *points : std::vector<engine::Point>();
}

bool GameBoard::isLiving(const Unit* unit) const
{
    // Units still waiting in _pendingUnits count as living, dying ones do not.
    return contains(_units, unit) || contains(_pendingUnits, unit);
}

bool GameBoard::hasCreeps() const
{
    // Only _units is searched. A creep in its death state no longer counts, so a battle can be won
    // while the last one is still playing its death.
    for (const IntrusivePtr<Unit>& unit : _units)
        if (unit->getType() == UnitType::creep)
            return true;
    return false;
}

float GameBoard::getDamageTotal(const Unit* unit) const
{
    auto found = _damageTotals.find(unit->getId());
    return found == _damageTotals.end() ? 0.f : found->second;
}

const std::vector<GameBoard::Kill>& GameBoard::getKills(const Unit* killer) const
{
    // One static empty list lets the method return a reference for a killer without kills too.
    static const std::vector<Kill> kNone;
    auto found = _kills.find(killer->getId());
    return found == _kills.end() ? kNone : found->second;
}

// --- the frame -------------------------------------------------------------------------------------

void GameBoard::update(float dt)
{
    // Frame time is turned into a number of equal steps, so the battle advances by kStep however
    // long the frames are. A short frame may run no step and a long one several.
    for (int steps = _steps.add(dt); steps > 0; --steps)
        step(kStep);
}

uint64_t GameBoard::stateHash() const
{
    return hashBoard(*this);
}

void GameBoard::step(float dt)
{
    // Something run within the step may drop the last outside reference to the board; this one
    // keeps it alive to the end of the step.
    IntrusivePtr<GameBoard> keep(this);
    ++_stepCount;
    updateSkills(dt);
    _waveGenerator.update(dt);
    // Once the game is finished units go on updating, but towers are given no new targets.
    if (!_finished)
        refreshTargetsForTowers();
    // Dying units are updated before the living ones, and deaths are collected after both. A unit
    // killed in this step therefore gets its first update as a dying unit in the next one.
    updateDyingUnits(dt);
    updateUnits(dt);
    dispatchDeathUnits();
    checkWaveFinished();
    checkGameFinished();
}

void GameBoard::updateSkills(float dt)
{
    updateSkillUnitLifetimes(dt);
    updateAirStrikes(dt);
}

void GameBoard::updateSkillUnitLifetimes(float dt)
{
    // An entry with 0.02 left and a step of 0.05 falls to -0.03 and the unit goes; one that
    // reaches exactly 0 goes as well.
    for (auto entry = _skillUnitLifetimes.begin(); entry != _skillUnitLifetimes.end();)
    {
        entry->second -= dt;
        if (entry->second > 0)
        {
            ++entry;
            continue;
        }
        // Erasing the entry drops its reference, so the unit is held here until remove() is done
        // with it.
        IntrusivePtr<Unit> unit = entry->first;
        entry = _skillUnitLifetimes.erase(entry);
        TD_ASSERT(_unitsLocked == 0);
        // The assertion relies on preDeath() erasing the entry of a unit that dies earlier;
        // without that, a dead unit's time would run out here and takeOut() would fail.
        const bool alive = takeOut(unit);
        TD_ASSERT(alive);
        // Creeps it held walk on, as they do when it dies.
        if (auto* desant = dynamic_cast<UnitDesant*>(unit.ptr()))
            desant->releaseTargets();
        remove(unit);
    }
}

void GameBoard::updateAirStrikes(float dt)
{
    // A copy, because advancing a strike may start another and grow _airStrikes. The new one is
    // first advanced in the next step.
    const std::vector<IntrusivePtr<Airbomb>> strikes = _airStrikes;
    for (const IntrusivePtr<Airbomb>& strike : strikes)
        strike->advance(dt);
    _airStrikes.erase(std::remove_if(_airStrikes.begin(), _airStrikes.end(),
                                     [](const IntrusivePtr<Airbomb>& strike) { return strike->isOver(); }),
                      _airStrikes.end());
}

void GameBoard::updateDyingUnits(float dt)
{
    // A copy, because death() erases the unit from _dyingUnits and may be called while the unit
    // updates.
    const Units dying = _dyingUnits;
    for (const IntrusivePtr<Unit>& unit : dying)
        unit->update(dt);
}

// The update walks thousands of units that do not fit the caches: the units a few places ahead, and then
// the route point each of them walks to, are asked for before they are needed.
void GameBoard::prefetchForUpdate(size_t i) const
{
    const size_t size = _units.size();
    if (i + Unit::kPrefetchDistance < size)
        _units[i + Unit::kPrefetchDistance]->prefetch();
    // Half as far ahead, the unit itself was asked for some turns ago, so its mover can be read
    // cheaply to find the route point. With a distance of 8, unit i + 8 is fetched now and the
    // route point of unit i + 4. A finished route has no current point, hence the check on the
    // segment.
    if (i + Unit::kPrefetchDistance / 2 < size)
    {
        const Mover& mover = _units[i + Unit::kPrefetchDistance / 2]->getMover();
        const std::vector<engine::Point>& route = mover.getRoute();
        if (mover.getRouteCurrentSegment() < route.size())
            __builtin_prefetch(&route[mover.getRouteCurrentSegment()]);
    }
}

void GameBoard::updateUnits(float dt)
{
    // While the lock holds, addUnit() puts new units in _pendingUnits, so _units is not
    // reallocated under the loop. The units added here get their first update in the next step.
    lockUnits();
    const size_t size = _units.size();
    for (size_t i = 0; i < size; ++i)
    {
        prefetchForUpdate(i);
        IntrusivePtr<Unit> unit = _units[i];
        unit->update(dt);
        // Nothing may add to or take from _units during an update. A unit that wants to leave goes
        // through death(), which only notes it down.
        TD_ASSERT(size == _units.size());
    }
    unlockUnits();
}

void GameBoard::unlockUnits()
{
    // Locks nest, and only the outermost unlock moves the waiting units over. They join at the
    // end, so the order of the units already there is kept.
    --_unitsLocked;
    TD_ASSERT(_unitsLocked >= 0);
    if (_unitsLocked != 0 || _pendingUnits.empty())
        return;
    Units pending;
    pending.swap(_pendingUnits);
    _units.insert(_units.end(), pending.begin(), pending.end());
}

void GameBoard::addUnit(Unit* unit)
{
    TD_ASSERT(unit);
    if (_unitsLocked != 0)
        _pendingUnits.push_back(unit);
    else
        _units.push_back(unit);
    // The layer gets the unit at once, even when the unit itself has to wait for the lock to end.
    if (_layer)
        _layer->addObject(unit, kUnitZ);
}

bool GameBoard::takeOut(Unit* unit)
{
    // Looks in _units alone and keeps the order of the rest. False tells the caller that the unit
    // has gone already or is still waiting, so it must not be handled as taken out.
    auto found = std::find(_units.begin(), _units.end(), unit);
    if (found == _units.end())
        return false;
    _units.erase(found);
    return true;
}

// --- deaths and exits ------------------------------------------------------------------------------

bool GameBoard::isDeathUnit(Unit* unit) const
{
    // A bullet dies by itself when it arrives and is removed when its death state ends.
    return unit->getCurrentHealth() <= 0 && !dynamic_cast<Bullet*>(unit);
}

// Sorts the units first and acts afterwards, since takeOut() would shift the indices of the
// running loop. A creep that has no health left and has also reached the end counts as killed: it
// pays its bounty and costs no life.
void GameBoard::dispatchDeathUnits()
{
    Units killed;
    Units exited;
    for (size_t i = 0; i < _units.size(); ++i)
    {
        if (i + Unit::kPrefetchDistance < _units.size())
            _units[i + Unit::kPrefetchDistance]->prefetch();
        const IntrusivePtr<Unit>& unit = _units[i];
        if (isDeathUnit(unit))
            killed.push_back(unit);
        else if (unit->getType() == UnitType::creep && unit->getMoveFinished())
            exited.push_back(unit);
    }
    // The result of takeOut() is checked because handling one death may already have removed
    // another unit of the list.
    for (const IntrusivePtr<Unit>& unit : killed)
        if (takeOut(unit))
            preDeath(unit);
    // Dying units whose health is above 0 again are brought back to life: the layer is told, and
    // they return to the living. Their target and skill time were cleared in preDeath() and are
    // not restored here.
    const Units dying = _dyingUnits;
    for (const IntrusivePtr<Unit>& unit : dying)
    {
        if (unit->getCurrentHealth() <= 0)
            continue;
        if (_layer)
            _layer->onDeathCanceled(unit);
        _dyingUnits.erase(std::find(_dyingUnits.begin(), _dyingUnits.end(), unit));
        (_unitsLocked != 0 ? _pendingUnits : _units).push_back(unit);
    }
    for (const IntrusivePtr<Unit>& unit : exited)
    {
        TD_ASSERT(_unitsLocked == 0);
        if (takeOut(unit))
            remove(unit);
    }
    // Comes last, so a unit in _finishedUnits that has been killed meanwhile is out of _units and
    // is passed over there.
    removeFinishedUnits();
}

void GameBoard::preDeath(Unit* unit)
{
    // Only enemies pay: a bullet, a paratrooper or a hero brings no bounty.
    if (unit->getType() == UnitType::creep)
    {
        addLevelScore(static_cast<int>(unit->getCost()));
        achievement("collect_gold", static_cast<int>(unit->getCost()));
        achievement("kill_enemies", 1);
    }
    if (_layer)
        _layer->onDeathUnit(unit);
    // Those aiming at the unit let go of it now, before its death state, so they do not go on
    // shooting at a dying unit.
    clearTargetsOn(unit, true);
    // The unit's remaining skill time goes too. updateSkillUnitLifetimes() asserts that a unit
    // whose time is up is still in _units.
    _skillUnitLifetimes.erase(std::remove_if(_skillUnitLifetimes.begin(), _skillUnitLifetimes.end(),
                                             [unit](const std::pair<IntrusivePtr<Unit>, float>& entry)
                                             { return entry.first.ptr() == unit; }),
                              _skillUnitLifetimes.end());
    unit->capture_targets({});
    // A unit that went into death by itself (a mine that went off) is not killed again.
    if (!unit->isState(MachineUnit::state_death))
    {
        unit->stop();
        unit->die();
    }
    // From here the unit is updated by updateDyingUnits() until death() removes it or its health
    // comes back.
    _dyingUnits.push_back(unit);
}

void GameBoard::clearTargetsOn(Unit* unit, bool machineOnly)
{
    // A copy, so that whatever capture_targets() sets off cannot disturb the walk. With
    // machineOnly just the current target is compared; otherwise a unit that has this one anywhere
    // among its targets loses the whole set.
    const Units living = _units;
    for (const IntrusivePtr<Unit>& other : living)
    {
        const Unit::Targets& targets = other->getTargets();
        const bool aims = machineOnly ? other->get_target() == unit
                                      : std::find(targets.begin(), targets.end(), unit) != targets.end();
        if (aims)
            other->capture_targets({});
    }
}

// Ends a unit's life in one of two ways. A unit from _dyingUnits is removed at once, and a creep
// adds to the score. A unit still among the living, such as a bullet that has arrived, is only
// noted in _finishedUnits, because _units may be locked at the moment; removeFinishedUnits() takes
// it out later in the step. A repeated call does not note it twice.
void GameBoard::death(Unit* unit)
{
    // The lists may hold the last references, and the unit is still used after it is erased from
    // them.
    IntrusivePtr<Unit> keep(unit);
    auto dying = std::find(_dyingUnits.begin(), _dyingUnits.end(), unit);
    if (dying != _dyingUnits.end())
    {
        if (unit->getType() == UnitType::creep)
            _finishParams.score += getScoreForUnit(unit);
        unit->stopMoveSound();
        if (_layer)
            _layer->removeObject(unit);
        unit->removeFromParent();
        _dyingUnits.erase(dying);
        unit->dropReferences();
    }
    else if (isLiving(unit) && !contains(_finishedUnits, unit))
        _finishedUnits.push_back(unit);
    writeGameScore(_finishParams.score);
}

void GameBoard::removeFinishedUnits()
{
    // The swap empties the member first, so units noted while these are removed wait for the next
    // round.
    Units finished;
    finished.swap(_finishedUnits);
    for (const IntrusivePtr<Unit>& unit : finished)
    {
        if (!takeOut(unit))
            continue;
        if (_layer)
            _layer->removeObject(unit);
        unit->removeFromParent();
        unit->dropReferences();
    }
}

// The exit of a unit that was not killed: a creep at the end of its route or a skill unit whose
// time is up. It brings no bounty and no score, but costs lives when its life cost is above 0.
// Callers take it out of _units first.
void GameBoard::remove(Unit* unit)
{
    IntrusivePtr<Unit> keep(unit);
    unit->stopMoveSound();
    if (unit->getLifeCost() > 0)
    {
        playSound("##sound_gameplayerdamage##");
        achievement("skip_enemies", 1);
        subHealth(unit->getLifeCost());
    }
    if (_layer)
        _layer->removeObject(unit);
    unit->removeFromParent();
    // The full search is used here: the unit is gone at once, so it must not stay anywhere in
    // another unit's targets.
    clearTargetsOn(unit, false);
    unit->dropReferences();
}

int GameBoard::getScoreForUnit(Unit* unit) const
{
    int score = static_cast<int>(unit->getDefaultHealth() * unit->getRate());
    // The division comes first and drops the remainder: 100 points and a damager of level 2 give
    // 100 / 3 = 33, times 3 = 99. At level 1 the same creep gives 50 * 3 = 150. Without a damager
    // the product of health and rate stands.
    if (Unit* damager = unit->getCurrentDamager())
        score = score / static_cast<int>(damager->getLevel() + 1) * 3;
    return score;
}

void GameBoard::onDamage(Unit* damager, Unit* target, float amount)
{
    // Summed by id, not by unit. An upgraded tower takes over the id of the old one and so goes on
    // with its total.
    _damageTotals[damager->getId()] += amount;
}

void GameBoard::onKill(Unit* killer, Unit* victim)
{
    // The victim's data is copied, as the victim itself will be gone when addHeroExperience() adds
    // up the experience at the end.
    _kills[killer->getId()].push_back(
        Kill{victim->getId(), victim->getName(), victim->getType(), victim->getExp()});
    if (victim->getType() == UnitType::creep)
        _finishParams.kills += 1;
}

// --- skills ----------------------------------------------------------------------------------------

bool GameBoard::updateUnitSkills(Unit* unit, float dt)
{
    const std::vector<IntrusivePtr<UnitSkill>>& skills = unit->getSkills();
    if (skills.empty() || unit->isState(MachineUnit::state_death))
        return false;
    bool executing = false;
    // Found out before any skill is updated: while one skill is executing, the others stand still,
    // and only those executing are updated. The returned value is this state from before the
    // updates.
    for (const IntrusivePtr<UnitSkill>& skill : skills)
        executing = executing || skill->execution();
    // A skill may change the unit's skills while it runs: each is held while it runs, and the list is
    // read afresh for the next.
    for (size_t i = 0; i < skills.size(); ++i)
    {
        IntrusivePtr<UnitSkill> skill = skills[i];
        const std::string& only = skill->getOnlyState();
        const bool allowed =
            only.empty() || (unit->current_state() && only == unit->current_state()->get_string_name());
        // A skill bound to a state also waits until the unit is in it; a unit without a current
        // state fails that test.
        if ((!executing || skill->execution()) && allowed)
            skill->update(dt, unit);
    }
    return executing;
}

void GameBoard::moveHero(Unit* hero, const engine::Point& point)
{
    // A unit that is not a Hero is left where it is.
    if (auto* walker = dynamic_cast<Hero*>(hero))
        walker->moveTo(point);
}

// --- waves -----------------------------------------------------------------------------------------

bool GameBoard::onPredelayWave(const WaveInfo& wave, float delay)
{
    if (wave.index == 0 && _layer)
        _layer->onFirstWave();
    // False tells the caller that no icon was shown, which is also the answer when no route fits
    // the wave.
    if (!_layer || !_layer->hasWaveIcons())
        return false;
    bool shown = false;
    for (size_t r = 0; r < _routes.size(); ++r)
    {
        bool used = false;
        // A route gets one icon however many creeps use it. A creep counts for the route when its
        // index matches and its layer equals the route's type, so a flying creep listed for route
        // 0 does not mark an earth route 0.
        for (size_t i = 0; i < wave.size() && !used; ++i)
            used = wave.routeIndices[i] == r &&
                   mlUnitInfo::shared().info(wave.creeps[i]).layer == _routes[r].type;
        if (!used)
            continue;
        _layer->createIconForWave(_routes[r].main, wave, _routes[r].type, {}, delay);
        shown = true;
    }
    return shown;
}

void GameBoard::onStartWave(const WaveInfo& wave)
{
    _gameStarted = true;
    const std::string index = toStr(static_cast<int>(_waveGenerator.getWaveIndex()));
    // Two lists can run for a wave: a common one, "startwave3" for index 3, and then one with the
    // mode's name added.
    runLevelEvent("startwave" + index);
    runLevelEvent("startwave" + index + LevelFile::modeName(_mode));
    if (_layer)
        _layer->onStartWave(wave);
    playSound("##sound_wavestart##");
    BoardReports::waveStart(_levelIndex, _mode, _waveGenerator.getWaveIndex());
    online_onWaveWasStarted();
}

void GameBoard::onFinishWave()
{
    _waveFinished = true;
    _finishParams.waves += 1;
}

void GameBoard::onFinishWaves()
{
    _allWavesDone = true;
}

bool GameBoard::checkWaveFinished()
{
    if (!_waveFinished || hasCreeps())
        return false;
    if (_layer)
        _layer->onWaveFinished();
    return true;
}

// --- creeps ----------------------------------------------------------------------------------------

IntrusivePtr<Unit> GameBoard::buildCreep(const std::string& name)
{
    IntrusivePtr<UnitWithFadeEffects> creep = UnitWithFadeEffects::create(this, "ini/units", name + ".xml");
    if (!creep)
        return nullptr;
    creep->setName(name);
    return creep.ptr();
}

Unit* GameBoard::createCreep(const std::string& name, const std::vector<engine::Point>& routePoints,
                             const engine::Point& location)
{
    IntrusivePtr<Unit> creep = buildCreep(name);
    if (!creep)
        return nullptr;
    // Here the creep is launched with its own cost and rate; a caller that wants others sets them
    // on the returned unit, as EventCreateUnit does.
    launchCreep(creep, routePoints, location);
    return creep.ptr();
}

void GameBoard::createCreep(const std::string& name, RouteSubType subType, unsigned routeIndex, unsigned cost,
                            float rate)
{
    IntrusivePtr<Unit> creep = buildCreep(name);
    if (!creep)
        return;
    unsigned index = routeIndex;
    RouteSubType lane = subType;
    const std::vector<engine::Point> route = getRandomRoute(creep->getUnitLayer(), index, lane);
    // Without this check route.front() below would read from an empty vector. The creep has not
    // been added yet, so dropping it leaves nothing behind.
    if (route.empty())
    {
        engine::log("%s: no route of layer [%s] for creep [%s]; not made", _level.file().c_str(),
                    unitLayerToStr(creep->getUnitLayer()).c_str(), name.c_str());
        return;
    }
    creep->setRouteIndex(static_cast<int>(routeIndex));
    creep->setRouteSubType(subType);
    creep->setCost(cost);
    creep->setRate(rate);
    launchCreep(creep, route, route.front());
}

void GameBoard::launchCreep(Unit* creep, const std::vector<engine::Point>& route,
                            const engine::Point& location)
{
    // Shared by both ways of making a creep. The location is set apart from the route, so a creep
    // can start in the middle of its road instead of at its first point.
    creep->getMover().setRoute(route);
    creep->move();
    creep->getMover().setLocation(location);
    if (_layer)
        _layer->onCreateUnit(creep);
    addUnit(creep);
    online_onCreepWasCreated(creep);
}

// --- towers ----------------------------------------------------------------------------------------

IntrusivePtr<Unit> GameBoard::buildTower(const std::string& name, unsigned level, Unit* predecessor)
{
    // Each level has a file of its own: name "tower" at level 2 reads "tower2.xml". The layer
    // loads the resources under the same stem before the unit is built.
    const std::string stem = name + toStr(static_cast<int>(level));
    if (_layer)
        _layer->loadInGameResources(stem);
    return Unit::create(this, "ini/units", stem + ".xml", predecessor);
}

Unit* GameBoard::createTower(const std::string& name, bool pay)
{
    // Without a layer there is no place, and the overload below then makes no tower.
    return createTower(name, _layer ? _layer->getSelectedTowerPlaces() : nullptr, pay);
}

Unit* GameBoard::createTower(const std::string& name, const engine::Point& point, bool pay)
{
    return createTower(name, _layer ? _layer->getTowerPlaceInLocation(point) : nullptr, pay);
}

Unit* GameBoard::createTower(const std::string& name, BoardTowerPlace* place, bool pay)
{
    // A place must be dug out before a tower stands on it.
    if (!place || !place->getActive())
        return nullptr;
    const int cost = static_cast<int>(mlTowersInfo::shared().getCost(name, 1));
    if (pay && money() < cost)
    {
        playSound(kSoundGameTowerBuyCancel);
        return nullptr;
    }
    // The tower is built before anything is paid, so a file that cannot be loaded costs the player
    // nothing.
    IntrusivePtr<Unit> tower = buildTower(name, 1, nullptr);
    if (!tower)
        return nullptr;
    if (pay)
    {
        ScoreCounter::shared().subMoney(kMoneyGear, cost, false, "game:buildtower:" + name);
        _finishParams.spent += cost;
        playSound(kSoundGameTowerBuy);
        achievement("spend_gold", cost);
        achievement("build_tower", 1);
    }
    tower->placeAt(place->getPlacePosition());
    // The health has to be above 0, or dispatchDeathUnits() would collect the new tower as dead.
    tower->setCurrentHealth(100);
    addUnit(tower);
    online_onTowerWasCreated(tower, place);
    if (_layer)
    {
        // The place is erased only after the call above has used it; it must not be touched from
        // here on.
        _layer->eraseTowerPlace(place);
        _layer->onCreateUnit(tower);
    }
    BoardReports::tower("TurretAtPlace", name, tower->getLevel(), _mode);
    return tower.ptr();
}

Unit* GameBoard::upgradeTower(Unit* tower, bool ignoreLabLimit, bool pay)
{
    if (!tower)
        return nullptr;
    const unsigned level = tower->getLevel();
    const unsigned maxLevel = tower->getMaxLevel();
    const unsigned labMax = tower->getMaxLevelForLevel();
    // A tower of level 2 with a maximum of 5 and a lab limit of 2 is refused unless ignoreLabLimit
    // is set; at level 5 it is refused either way. A tower no longer in _units, sold for example,
    // cannot be upgraded.
    if (!(level < maxLevel && (ignoreLabLimit || level < labMax) && contains(_units, tower)))
        return nullptr;
    const std::string name = tower->getName();
    const int cost = static_cast<int>(mlTowersInfo::shared().getCost(name, level + 1));
    if (pay && money() < cost)
        return nullptr;
    TD_ASSERT(_unitsLocked == 0);
    IntrusivePtr<Unit> upgraded = buildTower(name, level + 1, tower);
    if (!upgraded)
        return nullptr;
    if (pay)
    {
        playSound(kSoundGameTowerUpgrade);
        ScoreCounter::shared().subMoney(kMoneyGear, cost, false, "game:upgradetower:" + name);
        if (level + 1 == maxLevel)
            achievement("upgrade_towermax", 1);
        _finishParams.spent += cost;
        achievement("tower_upgrade_" + name + toStr(static_cast<int>(level)), 1);
    }
    // The upgrade is a new unit, so what belongs to the place on the board is copied over: limits,
    // position and id. Damage totals and kills are stored by id and so carry on.
    upgraded->setLevel(level + 1);
    upgraded->setMaxLevel(maxLevel);
    upgraded->setMaxLevelForLevel(labMax);
    upgraded->placeAt(tower->getPosition());
    upgraded->setId(tower->getId());
    replaceTower(tower, upgraded);
    BoardReports::tower("TurretUpgrade", name, level + 1, _mode);
    online_onTowerWasUpgraded(upgraded);
    return upgraded.ptr();
}

void GameBoard::replaceTower(Unit* tower, Unit* upgraded)
{
    // takeOut() may drop the last reference, while the old tower is still needed to clean up.
    IntrusivePtr<Unit> keep(tower);
    takeOut(tower);
    // The upgraded tower goes to the end of _units, not to the old one's position, so its turn in
    // the update order changes. Pushing directly is allowed because the caller has asserted that
    // the list is unlocked.
    _units.push_back(upgraded);
    tower->stopMoveSound();
    if (_layer)
    {
        _layer->removeObject(tower);
        _layer->addObject(upgraded, kUnitZ);
    }
    tower->removeFromParent();
    tower->dropReferences();
}

void GameBoard::removeTower(Unit* tower, bool refund)
{
    if (!tower || !contains(_units, tower))
        return;
    TD_ASSERT(_unitsLocked == 0);
    // Keeps the tower alive after it has left the list: its position, name and level are read
    // below for the new place, the refund and the report.
    IntrusivePtr<Unit> keep(tower);
    takeOut(tower);
    tower->stopMoveSound();
    if (_layer)
    {
        TowerPlaseDef place;
        place.position = tower->getPosition();
        // The place comes back dug out, so the player can build there again without paying for the
        // digging.
        place.active = true;
        _layer->addTowerPlace(place);
        _layer->removeObject(tower);
    }
    tower->removeFromParent();
    if (refund)
    {
        const int amount =
            static_cast<int>(mlTowersInfo::shared().getSellCost(tower->getName(), tower->getLevel()));
        addLevelScore(amount);
        // Spending is counted net: a tower bought for 100 and sold for 60 leaves 40.
        _finishParams.spent -= amount;
        achievement("collect_gold", amount);
        achievement("sell_tower", 1);
    }
    BoardReports::tower("TurretSell", tower->getName(), tower->getLevel(), _mode);
    online_onTowerWasSelled(tower);
    tower->dropReferences();
}

bool GameBoard::activateTowerPlace(BoardTowerPlace* place)
{
    if (!place)
        return false;
    if (place->getActive())
    {
        engine::log("GameBoard: tower place [%d] is dug out already", place->getIndex());
        return false;
    }
    // Money is checked before it is taken, and the place becomes active only after payment;
    // createTower() refuses a place that is not active.
    const int cost = mlTowersInfo::shared().getCostFotDig();
    if (money() < cost)
        return false;
    ScoreCounter::shared().subMoney(kMoneyGear, cost, false, "game:dig");
    playSound(kSoundGameTowerPlaceActivate);
    place->setActive(true);
    return true;
}

// --- skill units, bonus items, heroes ----------------------------------------------------------------

engine::Point GameBoard::skillSpot(const engine::Point& point, float radius, unsigned count)
{
    // A single unit stands exactly on the point. Several are put at random angles on a circle: the
    // draw divided by 2^31 lies from 0 up to but not including 1, so a draw of 2^30 gives half a
    // turn.
    if (count < 2)
        return point;
    const double phi = static_cast<double>(_random.next31()) / 2147483648.0 * 2 * 3.1415927410125732;
    return point + engine::Point(static_cast<float>(radius * std::cos(phi)),
                                 static_cast<float>(radius * std::sin(phi)));
}

IntrusivePtr<Unit> GameBoard::makeSkillUnit(const std::string& name, UnitType type)
{
    const std::string file = name + ".xml";
    // Paratroopers and unstoppable units need classes of their own; the rest are plain units. The
    // result is null when the unit cannot be created.
    switch (type)
    {
        case UnitType::desant:
            return UnitDesant::create(this, "ini/units", file).ptr();
        case UnitType::unstoppable:
            return UnitUnstoppable::create(this, "ini/units", file).ptr();
        default:
            break;
    }
    return Unit::create(this, "ini/units", file);
}

Unit* GameBoard::launchAirStrike(const std::string& name, const engine::Point& point)
{
    IntrusivePtr<Airbomb> strike = Airbomb::create(this, "ini/units", name + ".xml", point);
    if (!strike)
        return nullptr;
    strike->setName(name);
    if (_layer)
        _layer->addObject(strike, 9999);
    // A strike is kept apart from _units: updateAirStrikes() advances it and drops it when it is
    // over, and the loops over _units do not see it.
    _airStrikes.push_back(strike);
    online_onSkillWasUsed(strike, point);
    return strike.ptr();
}

Unit* GameBoard::createActiveSkillUnit(const std::string& name, const engine::Point& point, float lifetime,
                                       unsigned count, int level)
{
    if (name.empty())
        return nullptr;
    const mlUnitInfo::Info& info = mlUnitInfo::shared().info(name);
    // For a name it knows, the skills file decides; the caller's count and lifetime serve as
    // fallbacks.
    if (_skillParams.has(name))
    {
        count = _skillParams.getCount(name, level, count);
        lifetime = _skillParams.getLifetime(name, level, lifetime);
    }
    // The road is checked for the point asked for, not for the spots round it, so units of a group
    // may stand a little farther off.
    if (!checkPointOnRoute(_routes, point, _skillParams.distanceToRoad, info.layer))
        return nullptr;
    if (info.type == UnitType::airbomb)
        return launchAirStrike(name, point);
    IntrusivePtr<Unit> last;
    for (unsigned i = 0; i < count; ++i)
    {
        // A radius of 80 spreads a group on a circle of 20.
        const engine::Point spot = skillSpot(point, info.radius / 4, count);
        IntrusivePtr<Unit> unit = makeSkillUnit(name, info.type);
        if (!unit)
            continue;
        if (auto* desant = dynamic_cast<UnitDesant*>(unit.ptr()))
            desant->setBasePosition(spot);
        unit->placeAt(spot);
        unit->getMover().setLocation(spot);
        addUnit(unit);
        // Paratroopers leave when their time is up; other skill units (mines) only when given a time.
        if (info.type == UnitType::desant || lifetime > 0)
            _skillUnitLifetimes.emplace_back(unit, lifetime);
        last = unit;
    }
    // Reported once for the whole group, with the last unit made; when none could be made, nothing
    // is reported and null is returned.
    if (last)
        online_onSkillWasUsed(last, point);
    return last.ptr();
}

Unit* GameBoard::createBonusItem(const engine::Point& point, const std::string& name)
{
    const mlUnitInfo::Info& info = mlUnitInfo::shared().info(name);
    if (!checkPointOnRoute(_routes, point, _skillParams.distanceToRoad, info.layer))
        return nullptr;
    IntrusivePtr<Unit> item = Unit::create(this, "ini/units", name + ".xml");
    if (!item)
        return nullptr;
    item->getMover().setLocation(point);
    item->placeAt(point);
    // No lifetime is booked for the item, so it does not leave by time.
    addUnit(item);
    online_onBonusItemWasUsed(name, point);
    return item.ptr();
}

void GameBoard::createHeroes()
{
    if (!_layer)
        return;
    engine::Node* base = nullptr;
    // Base points are compared by their distance to the nearest earth road. The start value is
    // also the limit: when no base point comes closer than that, no hero is made and neither the
    // menu nor the event follows.
    float best = kOffRouteDistance * 2;
    for (engine::Node* decoration : _layer->getDecorations("base_point"))
    {
        if (!decoration)
            continue;
        float distance = kOffRouteDistance * 2;
        // The distance serves as limit and result at once, so a later route counts only if it is
        // nearer than the best so far.
        for (const TripleRoute& route : _routes)
            if (route.type == kUnitLayerEarth)
                checkPointOnRoute(decoration->getPosition(), route, distance, &distance);
        if (distance < best)
        {
            best = distance;
            base = decoration;
        }
    }
    if (!base)
        return;
    const std::vector<unsigned> heroes =
        heroesOnLevel.empty() ? UserData::shared().hero_getSelected() : heroesOnLevel;
    // One zero offset suits a single hero, who stands on the base point itself; several are spread
    // on a circle of 20.
    std::vector<engine::Point> offsets(1);
    if (heroes.size() > 1)
        computePointsByRadius(offsets, 20, static_cast<int>(heroes.size()), 0);
    for (size_t i = 0; i < heroes.size(); ++i)
        if (Unit* hero =
                createHero(heroes[i], base->getPosition() + offsets[std::min(i, offsets.size() - 1)], -1, {}))
            _layer->onCreateUnit(hero);
    _layer->createHeroMenu();
    runLevelEvent("oncreateheroes");
}

Unit* GameBoard::createHero(unsigned index, const engine::Point& point, int level,
                            const std::vector<unsigned>& skills)
{
    const int count = Config::shared().get<int>("heroesCount");
    // Indices start at 0 but files at 1: with three heroes, 0 to 2 are valid and index 2 reads
    // "hero3.xml".
    if (static_cast<int>(index) >= count)
    {
        engine::log("GameBoard: hero index [%u] is outside the %d heroes; no hero made", index, count);
        return nullptr;
    }
    IntrusivePtr<Hero> hero =
        Hero::create(this, "ini/units/hero", "hero" + toStr(static_cast<int>(index + 1)) + ".xml");
    if (!hero)
        return nullptr;
    hero->initSkills(skills, level);
    hero->placeAt(point);
    hero->getMover().setLocation(point);
    // A base point away from the roads is still where the hero stands guard.
    hero->setBasePosition(point);
    hero->moveTo(point);
    addUnit(hero);
    // The hero is now in two lists. Dying takes it out of _units but not out of _heroes, so it
    // still earns its experience at the end.
    _heroes.push_back(hero);
    return hero.ptr();
}

// --- the end ---------------------------------------------------------------------------------------

bool GameBoard::checkGameFinished()
{
    // Lost when no life is left; over as well when the last wave is out and no creep remains. This
    // stays true in later steps, and finishGame() returns early then.
    if (!(lives() < 1 || (_allWavesDone && !hasCreeps())))
        return false;
    finishGame();
    return true;
}

void GameBoard::finishGame()
{
    if (_finished)
        return;
    // Set before anything else, so that a call coming back here from the steps below ends at once.
    _finished = true;
    // Stopping a unit may add others; under the lock they wait and cannot break the loop.
    lockUnits();
    for (const IntrusivePtr<Unit>& unit : _units)
        unit->stop();
    unlockUnits();
    // Experience is added before checkUnlockedHeroes() runs below, so what this battle earned can
    // count there.
    addHeroExperience();
    const int left = lives();
    _finishParams.lives = left;
    _finishParams.stars = LevelResult::stars(left, _starThresholds);
    if (left < 1)
        achievement("level_failed", 1);
    else
        LevelResult::recordWin(_levelIndex, _mode, _finishParams.stars);
    BoardReports::leaderboard(_levelIndex, _mode, _finishParams.score, left);
    mlTowersInfo::shared().checkAvailabledTowers();
    HeroExp::shared().checkUnlockedHeroes();
    if (_layer)
        _layer->onLevelFinished(_finishParams);
    onFinishGame(left > 0);
}

void GameBoard::addHeroExperience()
{
    HeroExp& experience = HeroExp::shared();
    for (const IntrusivePtr<Unit>& hero : _heroes)
    {
        float earned = experience.getExpOnLevelFinished(_levelIndex);
        // The level's own experience comes first, then that of each kill: 20 for the level and
        // kills worth 3 and 5 make 28. The sum with the earlier experience is capped at kMaxExp.
        for (const Kill& kill : getKills(hero))
            earned += kill.exp;
        const float total = std::min(HeroExp::kMaxExp, experience.getEXP(hero->getName()) + earned);
        if (earned > 0)
            experience.setEXP(hero->getName(), total, true);
    }
    if (!_heroes.empty())
        UserData::shared().requestSave();
}

void GameBoard::onFinishGame(bool won)
{
    if (_layer)
        _layer->onFinishGame(_finishParams);
    BoardReports::LevelEnd end;
    end.levelIndex = _levelIndex;
    end.mode = _mode;
    end.stars = _finishParams.stars;
    end.lives = _finishParams.lives;
    end.gear = money();
    // Measured by the wall clock from startGame(), so it is real time and not the number of steps.
    end.levelTime = WallClock::shared().now() - _startTime;
    BoardReports::levelEnd(end);
    _finishObserver.pushevent(_finishParams.stars > 0);
    online_onGameFinished(won);
}

// --- targets and hits ------------------------------------------------------------------------------

void GameBoard::refreshTargetsForTowers()
{
    lockUnits();
    // Locked, because units given a target may react by adding others to the board.
    _targetChooser.refresh(*this, _units);
    unlockUnits();
}

bool GameBoard::checkAvailableTarget(const Unit* target, const Unit* shooter) const
{
    // The rules themselves live in TargetRules; this method and those below supply the board's
    // size or pass the units on.
    return TargetRules::available(target, shooter, _boardSize);
}

bool GameBoard::checkTargetByUnitLayer(const Unit* target, const Unit* shooter) const
{
    return TargetRules::byLayer(*target, *shooter);
}

bool GameBoard::checkTargetByArea(const Unit* target) const
{
    return TargetRules::byArea(*target, _boardSize);
}

bool GameBoard::checkTargetByUnitType(const Unit* target, const Unit* shooter) const
{
    return TargetRules::byKind(*target, *shooter);
}

bool GameBoard::checkTargetByRadius(const Unit* target, const engine::Point& centre, float radius) const
{
    TD_ASSERT(target);
    return TargetRules::byRange(*target, centre, radius);
}

bool GameBoard::checkTargetBySector(const Unit* target, const Unit* shooter) const
{
    return TargetRules::bySector(*target, *shooter);
}

void GameBoard::getTargetsByRadius(Units& out, const engine::Point& centre, float radius) const
{
    // Appends to what the caller's list already holds, in the order of _units. Waiting and dying
    // units are not found.
    for (const IntrusivePtr<Unit>& unit : _units)
        if (checkTargetByRadius(unit, centre, radius))
            out.push_back(unit);
}

void GameBoard::applyDamageBySector(Unit* shooter)
{
    TD_ASSERT(shooter);
    IntrusivePtr<Unit> keep(shooter);
    // The size is fixed at the start, so units added by a hit are not hit by the same blow. The
    // second bound in the loop guards against the list getting shorter meanwhile.
    const size_t size = _units.size();
    for (size_t i = 0; i < size && i < _units.size(); ++i)
    {
        IntrusivePtr<Unit> unit = _units[i];
        // Radius, sector and type are read from the shooter for each unit, which is what lets
        // EventAreaDamage change them for one call.
        if (!checkTargetByUnitType(unit, shooter) || !checkTargetByUnitLayer(unit, shooter) ||
            !checkTargetByRadius(unit, shooter->getPosition(), shooter->getRadius()) ||
            !checkTargetBySector(unit, shooter))
            continue;
        unit->applyDamage(shooter, 1);
        // The unit is still held here, so the effect can be shown on it even when the hit has
        // killed it.
        if (_layer)
            _layer->createEffect(shooter, unit, shooter->getEffectOnShoot());
    }
}
