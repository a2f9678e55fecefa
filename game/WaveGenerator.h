#pragma once
// Turns the wave list of a level into a timed stream of creeps and reports every wave phase to its
// board. In the endless modes (survival, duel) the list grows a new wave whenever two are left.
#include <functional>
#include <list>
#include <string>

#include <pugixml.hpp>

#include "game/TimeCounter.h"
#include "game/WaveInfo.h"
#include "ml/Observer.h"

class WaveGeneratorDelegate;

class WaveGenerator
{
public:
    // Told (waves started, waves loaded) at the start and whenever a wave starts.
    using WaveCounterObserver = ObServer<WaveGenerator, std::function<void(unsigned index, unsigned count)>>;

    explicit WaveGenerator(WaveGeneratorDelegate& board) : _board(board) {}
    WaveGenerator(const WaveGenerator&) = delete;
    WaveGenerator& operator=(const WaveGenerator&) = delete;

    // Reads a waves element of the level file named `file` (for log lines); development waves only in
    // test mode.
    void load(const pugi::xml_node& waves, bool endless, const std::string& file = std::string());
    void clear();
    void start();
    void pause() { _running = false; }
    void resume() { _running = true; }
    bool isRunning() const { return _running; }
    // One fixed step of the battle.
    void update(float dt);

    unsigned getWaveIndex() const { return _waveIndex; }
    unsigned getWavesCount() const { return _wavesCount; }
    float getUnitsRate() const { return _unitsRate; }
    void setUnitsRate(float rate) { _unitsRate = rate; }
    float getUnitsRateInc() const { return _unitsRateIncrement; }
    void setUnitsRateInc(float factor) { _unitsRateIncrement = factor; }
    float getInfinityModeWaveStretch() const { return _waveStretch; }
    void setInfinityModeWaveStretch(float stretch) { _waveStretch = stretch; }
    bool isInfinityMode() const { return _endless; }
    WaveCounterObserver& getObserverWaveCounter() { return _waveCounterObserver; }
    // The waves not finished yet, the running one first.
    const std::list<WaveInfo>& getWaves() const { return _waves; }

private:
    bool hasCurrentWave() const { return _currentWave != _waves.end(); }
    void finishCurrentWave();
    void spawnStep(float dt);
    void startNextWave();
    void announceNextWave();
    void onStartWave(const WaveInfo& wave);
    void generateCreep();
    void onFinishWave();
    // A copy of the last wave grown by the proportion of the last two.
    WaveInfo grownWave() const;

    WaveGeneratorDelegate& _board;
    WaveCounterObserver _waveCounterObserver;
    unsigned _waveIndex = 0;
    unsigned _wavesCount = 0;
    std::list<WaveInfo> _waves;
    std::list<WaveInfo>::iterator _currentWave = _waves.end();
    TimeCounter _creepTimer;
    // Set to the announced pause; the pause itself is timed by whoever resumes the generator.
    TimeCounter _predelayTimer;
    bool _predelayAnnounced = false;
    bool _running = false;
    float _unitsRate = 1;
    float _unitsRateIncrement = 1;
    float _waveStretch = 1.5f;
    bool _endless = false;
};
