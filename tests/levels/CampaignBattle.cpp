#include "tests/levels/CampaignBattle.h"

#include <cmath>
#include <iterator>

#include "engine/base/Assert.h"
#include "game/EllipseRange.h"
#include "game/LevelFile.h"
#include "ml/actions/FrameAnimations.h"

namespace td::test
{

const std::vector<Build>& campaignTowers(int level)
{
    // Built on first use, so that cases made at start-up can hold them.
    static const std::vector<Build> kTowers[] = {
        // Four machine guns along the meadow road.
        {{"machinegun", {330, 540}},
         {"machinegun", {580, 340}},
         {"machinegun", {800, 360}},
         {"machinegun", {200, 770}}},
        // Cannons for the tanks where the roads run together, machine guns beside them.
        {{"cannon", {430, 320}},
         {"machinegun", {920, 340}},
         {"machinegun", {330, 620}},
         {"cannon", {1200, 300}},
         {"machinegun", {250, 790}}},
        // Cannons where the two roads come near each other, machine guns for the planes.
        {{"cannon", {880, 340}},
         {"machinegun", {700, 560}},
         {"machinegun", {570, 260}},
         {"cannon", {1000, 540}},
         {"machinegun", {1570, 580}},
         {"machinegun", {390, 240}}},
        // Cannons at the joint road and the castle, the coil where the roads meet.
        {{"cannon", {980, 400}},
         {"cannon", {1330, 400}},
         {"tesla", {900, 660}},
         {"machinegun", {820, 360}},
         {"machinegun", {1340, 660}},
         {"machinegun", {520, 520}}},
        // Cannons at the gate and where the causeways meet, the coil on the joint road, machine guns
        // along the three roads.
        {{"cannon", {440, 520}},
         {"cannon", {160, 220}},
         {"tesla", {780, 630}},
         {"machinegun", {700, 100}},
         {"machinegun", {960, 360}},
         {"machinegun", {1060, 750}},
         {"machinegun", {760, 340}},
         {"cannon", {1220, 440}}},
        // Where the three roads meet below the citadel, and one tower on each road.
        {{"cannon", {240, 360}},
         {"tesla", {700, 490}},
         {"cannon", {900, 400}},
         {"machinegun", {560, 180}},
         {"machinegun", {1080, 580}},
         {"machinegun", {120, 200}},
         {"cannon", {1180, 320}},
         {"machinegun", {820, 160}}},
    };
    TD_ASSERT(level >= 0 && level < static_cast<int>(std::size(kTowers)));
    return kTowers[level];
}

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

CampaignBattle::Account CampaignBattle::account()
{
    Account result;
    std::set<Unit*> onBoard;
    for (const IntrusivePtr<Unit>& unit : board().getUnits())
        onBoard.insert(unit.ptr());
    for (const IntrusivePtr<Unit>& creep : _creeps)
    {
        ++result.creeps;
        // Hit in the step that ended the battle: the board never counted its death.
        if (creep->getCurrentHealth() <= 0 && onBoard.count(creep.ptr()))
            continue;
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
