// bench_board: the time of one step of a board with N creeps walking a long road and 100 towers firing
// bullets at them (every second tower a mortar whose shells fly arcs), for N = 250 ... 4000, beside its
// floor: the same battle on plain structs (PlainBattle). Among the creeps walk medics that stop to heal, shield bearers and stompers that stand
// still now and then; every hit makes a splash, every healing a sparkle (the headless layer keeps and
// advances them). Afterwards the ratios to the floor and t(2N) / t(N) of each doubling. The goals on the
// development machine: at most 1 ms a step at 1000 creeps, and a ratio of at most 2.2 for each doubling.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/battle/PlainBattle.h"
#include "bench/support/RatioReport.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/files/FileUtils.h"
#include "engine/texture/Image.h"
#include "game/EllipseRange.h"
#include "game/HeadlessBoardLayer.h"
#include "game/gameboard.h"
#include "ml/Config.h"
#include "ml/ImageManager.h"

namespace
{

const int kTowers = 100;
const int kMapWidth = 2048;
const int kMapHeight = 1536;

void writeFile(const std::filesystem::path& path, const std::string& content)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// A road that snakes over the whole map, long enough that no creep reaches its end during a run.
std::vector<engine::Point> road()
{
    std::vector<engine::Point> points;
    for (int row = 0; row < 40; ++row)
    {
        const float y = static_cast<float>(60 + row * (kMapHeight - 120) / 40);
        const float from = row % 2 ? kMapWidth - 60 : 60;
        const float to = row % 2 ? 60 : kMapWidth - 60;
        points.emplace_back(from, y);
        points.emplace_back(to, y);
    }
    return points;
}

std::string roadXml()
{
    std::string xml;
    for (const engine::Point& p : road())
        xml += "<point x=\"" + std::to_string(p.x) + "\" y=\"" + std::to_string(p.y) + "\"/>";
    return xml;
}

// The towers stand beside random stretches of the road.
std::vector<engine::Point> towerPositions()
{
    const std::vector<engine::Point> points = road();
    engine::Random48 random(5);
    std::vector<engine::Point> towers;
    for (int i = 0; i < kTowers; ++i)
    {
        const size_t segment = static_cast<size_t>(random.next31()) % (points.size() - 1);
        const engine::Point along = points[segment] + (points[segment + 1] - points[segment]) *
                                                          static_cast<float>(random.nextDouble());
        towers.push_back(along + engine::Point(0, 25));
    }
    return towers;
}

// The creeps start spread along the first half of the road: the point each starts at.
std::vector<size_t> creepSegments(int creeps)
{
    std::vector<size_t> segments;
    for (int i = 0; i < creeps; ++i)
        segments.push_back(static_cast<size_t>(i) * (road().size() / 2) / static_cast<size_t>(creeps));
    return segments;
}

const char* const kTowerMachine =
    "<machine_unit start_state=\"sleep\"><transitions><sleep seetarget=\"cocking\"/><cocking "
    "ready=\"readyfire\"/>"
    "<readyfire charge=\"charging\"/><readyfire notarget=\"waittarget\"/><charging ready=\"waittarget\"/>"
    "<waittarget seetarget=\"readyfire\"/><waittarget relax=\"relaxation\"/><relaxation sleep=\"sleep\"/>"
    "</transitions><params><state_cocking duration=\"0.2\"/><state_readyfire charge_volume=\"3\" "
    "delay=\"0.1\"/>"
    "<state_charging duration=\"0.6\"/><state_waittarget duration=\"1\"/><state_relaxation duration=\"0.3\"/>"
    "</params></machine_unit>";

const char* const kCreepMachine =
    "<machine_unit start_state=\"enter\"><transitions><enter stop=\"move\"/><move stop=\"stop\"/>"
    "<move die=\"death\"/><stop move=\"move\"/><stop die=\"death\"/><death stop=\"stop\"/></transitions>"
    "<params><state_death duration=\"0.5\"/></params></machine_unit>";

// Every twentieth creep a medic, every tenth (of the others) a shield bearer, every fiftieth a stomper.
std::string creepName(size_t i)
{
    if (i % 20 == 7)
        return "medic";
    if (i % 50 == 3)
        return "stomper";
    return i % 10 == 1 ? "shielded" : "walker";
}

std::string walkerFile(const std::string& skills)
{
    return std::string("<unit unittype=\"creep\" health=\"1000000000\" velocity=\"40\" lifecost=\"1\" "
                       "turnonattack=\"no\"><effects><positive armor=\"1\"/></effects>") +
           kCreepMachine + "<skills>" + skills + "</skills></unit>";
}

void writeContent(const std::filesystem::path& root)
{
    writeFile(root / "ini/config.xml", "<config><isometricValue>0.75</isometricValue></config>");
    std::filesystem::create_directories(root / "images/maps");
    const std::vector<uint8_t> grass(static_cast<size_t>(kMapWidth) * kMapHeight * 4, 0x80);
    engine::Image::writeImageFile((root / "images/maps/stress.png").string(), grass.data(), kMapWidth,
                                  kMapHeight);
    writeFile(root / "ini/skills.xml", "<skills/>");
    writeFile(root / "ini/maps/map0.xml",
              "<map bg=\"images/maps/stress.png\"><normal startscore=\"0\" healths=\"1000000\"/><routes>"
              "<route name=\"0\" type=\"earth\"><main>" +
                  roadXml() + "</main></route></routes><towerplaces/><waves/></map>");
    writeFile(root / "ini/units/shell.xml",
              "<unit velocity=\"500\" radius=\"12\" maxtargets=\"0\" turnonattack=\"no\" "
              "effect_on_shoot=\"type:bullet\">"
              "<machine_unit start_state=\"readyfire\"><transitions><readyfire die=\"death\"/>"
              "<death stop=\"sleep\"/></transitions><params><state_readyfire havetarget=\"no\"/>"
              "<state_death duration=\"0.1\"/></params></machine_unit></unit>");
    writeFile(
        root / "ini/units/mortarshell.xml",
        "<unit trajectory=\"parabolic\" parabolicheight=\"120\" radius=\"12\" maxtargets=\"0\" "
        "turnonattack=\"no\" effect_on_shoot=\"type:bullet\"><machine_unit start_state=\"readyfire\">"
        "<transitions><readyfire die=\"death\"/><death stop=\"sleep\"/></transitions><params>"
        "<state_readyfire havetarget=\"no\"/><state_death duration=\"0.1\"/></params></machine_unit></unit>");
    for (const std::string tower : {"gun", "mortar"})
        writeFile(root / ("ini/units/" + tower + "1.xml"),
                  "<unit name=\"" + tower + "\" unittype=\"tower\" radius=\"160\" bullet=\"ini/units/" +
                      (tower == "gun" ? "shell" : "mortarshell") +
                      ".xml\"><effects><positive damage=\"5\" fireRate=\"1\" fireTime=\"1\" "
                      "velocityRate=\"0.7\" velocityTime=\"1\"/></effects>" +
                      kTowerMachine + "</unit>");
    // Walkers that no tower can kill during a run, some of them with skills.
    writeFile(root / "ini/units/walker.xml", walkerFile(""));
    writeFile(root / "ini/units/medic.xml",
              walkerFile("<medic radius=\"100\" frequence=\"4\" health=\"30\" duration=\"1\" maxtargets=\"3\" "
                         "effect_description=\"type:medic\"/>"));
    writeFile(root / "ini/units/shielded.xml",
              walkerFile("<skillcounter damage=\"6\" timeactive=\"3\" skilltype=\"shield\" skillvalue=\"0.25\"/>"));
    writeFile(root / "ini/units/stomper.xml",
              walkerFile("<runeventsbytime frequence=\"6\" stopunit=\"yes\" stopduration=\"1\"/>"));
}

// The battle sheet and the effects' lists on it, from the shipped resources.
void loadBattleSheets()
{
    const std::string folder = std::string(TD_RESOURCES) + "/images/gamescene/";
    ImageManager::shared().load_plist(folder + "units.plist", "units");
    for (const char* list : {"splash", "fire2", "electro", "lighting", "healing.blue", "healing.red"})
        ImageManager::shared().load_plist(folder + list + ".plist", list);
}

class StressBoard
{
public:
    explicit StressBoard(int creeps)
    {
        IntrusivePtr<GameBoard> board = GameBoard::create();
        board->setRandomSeed(1);
        _layer = std::make_unique<HeadlessBoardLayer>(board);
        _layer->setWaveIcons(false);
        board->loadLevel(0, GameMode::normal);
        const std::vector<engine::Point>& points = board->getCreepsRoutes().front().main;
        const std::vector<engine::Point> towers = towerPositions();
        for (size_t i = 0; i < towers.size(); ++i)
        {
            const engine::Point& position = towers[i];
            IntrusivePtr<Unit> tower = board->buildTower(i % 2 ? "mortar" : "gun", 1, nullptr);
            tower->placeAt(position);
            board->addUnit(tower);
        }
        const std::vector<size_t> segments = creepSegments(creeps);
        for (size_t i = 0; i < segments.size(); ++i)
        {
            std::vector<engine::Point> rest(points.begin() + static_cast<std::ptrdiff_t>(segments[i]),
                                            points.end());
            board->createCreep(creepName(i), rest, rest.front());
        }
        // Into the steady state: creeps walking, towers firing, bullets in the air, medics healing.
        for (int i = 0; i < 300; ++i)
            step();
    }
    GameBoard& board() { return _layer->board(); }
    // One step of the board and of the visuals on its map.
    void step() { _layer->update(GameBoard::kStep); }
    size_t effects() const { return _layer->getEffects().size(); }

private:
    std::unique_ptr<HeadlessBoardLayer> _layer;
};

void BM_BoardStep(benchmark::State& state)
{
    StressBoard stress(static_cast<int>(state.range(0)));
    for (auto _ : state)
        stress.step();
    state.counters["units"] = static_cast<double>(stress.board().getUnits().size());
    state.counters["visuals"] = static_cast<double>(stress.effects());
}
BENCHMARK(BM_BoardStep)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_BoardStepFloor(benchmark::State& state)
{
    PlainBattle battle(road(), towerPositions(), creepSegments(static_cast<int>(state.range(0))),
                       engine::Size(kMapWidth, kMapHeight), 0.75f);
    for (int i = 0; i < 120; ++i)
        battle.step(GameBoard::kStep);
    for (auto _ : state)
        battle.step(GameBoard::kStep);
    state.counters["bullets"] = static_cast<double>(battle.bullets());
}
BENCHMARK(BM_BoardStepFloor)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("bench_board_" + std::to_string(::getpid()));
    writeContent(root);
    loadBattleSheets();
    engine::setLogSink([](const std::string&) {});
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(root.string() + "/");
    engine::FileUtils::getInstance()->setSearchPaths({""});
    engine::FileUtils::getInstance()->setWritablePath(root.string() + "/");
    auto view = std::make_unique<engine::View>("bench", engine::Size(1024, 768), false);
    engine::Director::getInstance()->setView(std::move(view));
    resetIsometricValue();

    const int result = td::bench::runWithRatios(
        argc, argv,
        {
            {"1,000 creeps: board step / plain floor", "BM_BoardStep/1000", "BM_BoardStepFloor/1000", 0},
            {"4,000 creeps: board step / plain floor", "BM_BoardStep/4000", "BM_BoardStepFloor/4000", 0},
            {"creeps 250 -> 500: t(2N) / t(N)", "BM_BoardStep/500", "BM_BoardStep/250", 2.2},
            {"creeps 500 -> 1,000: t(2N) / t(N)", "BM_BoardStep/1000", "BM_BoardStep/500", 2.2},
            {"creeps 1,000 -> 2,000: t(2N) / t(N)", "BM_BoardStep/2000", "BM_BoardStep/1000", 2.2},
            {"creeps 2,000 -> 4,000: t(2N) / t(N)", "BM_BoardStep/4000", "BM_BoardStep/2000", 2.2},
            {"floor, creeps 2,000 -> 4,000: t(2N) / t(N)", "BM_BoardStepFloor/4000", "BM_BoardStepFloor/2000",
             0},
        },
        [](const td::bench::RatioReport& report)
        {
            const double micros = report.nanoseconds("BM_BoardStep/1000") / 1e3;
            std::printf("\none board step at 1,000 creeps and %d towers: %.1f us (goal <= 1000 us: %s)\n",
                        kTowers, micros, micros <= 1000 ? "met" : "MISSED");
        });
    std::filesystem::remove_all(root);
    return result;
}
