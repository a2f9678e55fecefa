#include "tests/levels/CampaignBattle.h"

#include <cmath>

#include "game/EllipseRange.h"
#include "game/LevelFile.h"
#include "ml/actions/FrameAnimations.h"

namespace td::test
{

void CampaignBattle::SetUp()
{
    BattleTest::SetUp();
    // Animations hold frames of the sheet they were made from; each test loads the sheet afresh.
    Singlton<FrameAnimations>::reset();
    useShippedContent();
    resetIsometricValue();
}

void CampaignBattle::start(int level, GameMode mode, const std::vector<Build>& towers)
{
    startBattle(level, mode);
    for (const Build& build : towers)
    {
        Unit* tower = board().createTower(build.tower, build.place, true);
        ASSERT_NE(tower, nullptr) << build.tower << " at " << build.place.x << "x" << build.place.y;
        _towers.push_back(tower);
    }
}

void CampaignBattle::playToTheEnd(float seconds, bool upgrade)
{
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int frame = 0; frame < frames && !board().isFinished(); ++frame)
    {
        layer().update(1.f / 60);
        watch();
        if (!upgrade)
            continue;
        for (Unit*& tower : _towers)
            if (Unit* upgraded = board().upgradeTower(tower, true, true))
                tower = upgraded;
    }
}

void CampaignBattle::watch()
{
    for (const IntrusivePtr<Unit>& unit : board().getUnits())
        if (unit->getType() == UnitType::creep)
            _creeps.insert(unit);
    const WaveGenerator& waves = board().getWaveGenerator();
    if (waves.getWaveIndex() != _wavesSeen)
    {
        _wavesSeen = waves.getWaveIndex();
        _waveSizes.push_back(waves.getWaves().empty() ? 0 : waves.getWaves().front().creeps.size());
    }
}

CampaignBattle::Account CampaignBattle::account() const
{
    Account result;
    for (const IntrusivePtr<Unit>& creep : _creeps)
    {
        ++result.creeps;
        if (creep->getCurrentHealth() <= 0)
        {
            ++result.killed;
            result.bounties += static_cast<int>(creep->getCost());
        }
        else if (creep->getMoveFinished())
            result.lifeCosts += creep->getLifeCost();
    }
    return result;
}

int CampaignBattle::creepsInWaves()
{
    int count = 0;
    for (pugi::xml_node wave : board().getLevelFile().wavesElement().children("wave"))
    {
        const int copies = wave.attribute("count").as_int();
        if (copies > 0)
            count += copies;
        else
            for (pugi::xml_node creep : wave.children())
                count += creep.type() == pugi::node_element ? 1 : 0;
    }
    return count;
}

}  // namespace td::test
