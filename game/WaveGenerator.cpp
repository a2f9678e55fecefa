/*
 * Runs a wave list as a small state machine: each update() either finishes a used-up wave,
 * advances the spawn timer, starts the announced wave or announces the next one. _currentWave
 * equal to end() means the battle is between waves; a running wave is the front of the list.
 * load() has to precede start(), which counts the loaded waves and sets the generator running. The
 * board is told of each phase and can hold the machine after an announcement until resume().
 */
#include "game/WaveGenerator.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "game/WaveGeneratorDelegate.h"
#include "game/WavesReader.h"
#include "ml/DebugIDs.h"
#include "ml/Random.h"

namespace
{
// Endless waves grow by at least this proportion.
const float kMinimumGrowth = 1.1f;
}  // namespace

void WaveGenerator::load(const pugi::xml_node& waves, bool endless, const std::string& file)
{
    WaveList list = readWaves(waves, file, DebugIDs::shared().isTestModeActive());
    _waves.assign(list.waves.begin(), list.waves.end());
    // assign() replaces the old waves, so an iterator to a running one must not be kept.
    _currentWave = _waves.end();
    _unitsRate = list.rate;
    _unitsRateIncrement = list.rateIncrement;
    _waveStretch = list.stretch;
    _endless = endless;
}

void WaveGenerator::clear()
{
    _waves.clear();
    _currentWave = _waves.end();
    _waveIndex = 0;
    _wavesCount = 0;
    _creepTimer.set(0);
    _predelayTimer.set(0);
    _predelayAnnounced = false;
    _unitsRate = 1;
}

void WaveGenerator::start()
{
    _predelayTimer.reset();
    _currentWave = _waves.end();
    _creepTimer.set(0);
    _waveIndex = 0;
    _wavesCount = static_cast<unsigned>(_waves.size());
    _predelayAnnounced = false;
    _waveCounterObserver.pushevent(0u, _wavesCount);
    resume();
}

void WaveGenerator::update(float dt)
{
    if (!_running)
        return;
    // The used-up wave is checked first, so spawnStep() always has a creep to spawn, and a wave
    // ends one step after its last creep.
    if (hasCurrentWave() && !_currentWave->valid())
        finishCurrentWave();
    else if (hasCurrentWave())
        spawnStep(dt);
    else if (_predelayAnnounced)
        startNextWave();
    else
        announceNextWave();
}

void WaveGenerator::finishCurrentWave()
{
    _waves.erase(_currentWave);
    // The erased iterator is invalid and must be replaced before the board is called.
    _currentWave = _waves.end();
    onFinishWave();
}

void WaveGenerator::spawnStep(float dt)
{
    _creepTimer.tick(dt);
    if (!_creepTimer.elapsed())
        return;
    // At most one creep appears per step, and time past zero is not carried over: with a delay of
    // 1 and steps of 0.3 it comes after 1.2, and the next delay counts from there.
    generateCreep();
    if (_currentWave->valid())
        _creepTimer.set(_currentWave->delays.front());
    else
        _creepTimer.reset();
}

void WaveGenerator::startNextWave()
{
    _predelayAnnounced = false;
    // With no waves left, update() alternates between this method and announceNextWave() without
    // calling the board.
    if (_waves.empty())
        return;
    _currentWave = _waves.begin();
    TD_ASSERT(_currentWave->valid());
    onStartWave(*_currentWave);
    // The first creep waits its own delay after the wave starts.
    _creepTimer.set(_currentWave->delays.front());
}

void WaveGenerator::announceNextWave()
{
    _predelayAnnounced = true;
    if (_waves.empty())
        return;
    const WaveInfo& wave = _waves.front();
    _predelayTimer.set(wave.predelay);
    // _waveIndex is still 0 before the first wave. The pause follows the call, so a resume() made
    // inside onPredelayWave() would be undone; the board has to resume later.
    if (_board.onPredelayWave(wave, _waveIndex == 0 ? 0 : wave.predelay))
        pause();
}

void WaveGenerator::onStartWave(const WaveInfo& wave)
{
    // In endless mode the index may run past the count of loaded waves.
    if (_endless || _waveIndex < _wavesCount)
        ++_waveIndex;
    _board.onStartWave(wave);
    _waveCounterObserver.pushevent(_waveIndex, _wavesCount);
}

void WaveGenerator::generateCreep()
{
    TD_ASSERT(hasCurrentWave() && _currentWave->valid());
    WaveInfo& wave = *_currentWave;
    // The name is passed from the wave's own list, so pop() has to wait until the board is done
    // with it.
    _board.createCreep(wave.creeps.front(), wave.routeSubTypes.front(), wave.routeIndices.front(),
                       wave.scores.front(), _unitsRate * wave.healthRates.front());
    wave.pop();
}

void WaveGenerator::onFinishWave()
{
    // Compounds per finished wave: with an increment of 1.1 the third wave has 1.21 times the
    // starting rate.
    _unitsRate *= _unitsRateIncrement;
    // The finished wave is already erased, so the two counted here are still to come, and
    // grownWave() compares exactly those.
    if (_endless && _waves.size() == 2)
        _waves.push_back(grownWave());
    _board.onFinishWave();
    if (_waves.empty())
        _board.onFinishWaves();
}

WaveInfo WaveGenerator::grownWave() const
{
    const WaveInfo& before = _waves.front();
    const WaveInfo& last = _waves.back();
    float ratio = _waveStretch;
    if (!before.creeps.empty())
        ratio = static_cast<float>(last.creeps.size()) / static_cast<float>(before.creeps.size());
    // Each creep is doubled with chance p: after waves of 10 and 12 the ratio is 1.2, p is 0.2,
    // and the new wave averages 14.4 creeps. A wave can at most double, however large the ratio.
    // _waveStretch counts only when the earlier wave has no creeps to divide by.
    const float p = std::max(ratio, kMinimumGrowth) - 1;
    // Copying the whole wave first carries over what is not per creep, such as the predelay.
    WaveInfo grown = last;
    grown.clearCreeps();
    for (size_t i = 0; i < last.size(); ++i)
    {
        // The duplicate goes just before its creep.
        if (rand_0_1(_board.random()) < p)
            grown.pushFrom(last, i);
        grown.pushFrom(last, i);
    }
    return grown;
}
