// bench_load_node: building nodes from XML descriptions against pugixml parsing the same files, and a
// unit built from a description read before against the same nodes made in plain code. The game's
// resources with its launch configuration; the generated files in a scratch folder.
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include "app/AppDelegate.h"
#include "bench/loader/TitleByHand.h"
#include "bench/support/BenchSheet.h"
#include "bench/support/RatioReport.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/Hide.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/action/Show.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/sprite/ProgressTimer.h"
#include "engine/sprite/Sprite.h"
#include "ml/ImageManager.h"
#include "ml/NodeExt_.h"
#include "ml/ParamCollection.h"
#include "ml/loadxml/DescriptionCache.h"
#include "ml/loadxml/xmlLoader.h"

#ifndef TD_RESOURCES
// Used when the build gives no resource folder. It is relative, so the program then has to be
// started from the directory that holds "resources"; setUp adds the trailing slash.
#define TD_RESOURCES "resources"
#endif

namespace
{

// One folder for the whole process, made at the first call, so the search path and every generated
// file mean the same place.
td::bench::ScratchFolder& scratch()
{
    static td::bench::ScratchFolder folder;
    return folder;
}

// A screen of `count` siblings, half plain nodes, half sprites of a sheet frame, all named.
std::string wideDescription(int count)
{
    std::string text = "<wide type=\"node\" name=\"wide\"><children>\n";
    for (int i = 0; i < count; ++i)
    {
        const std::string n = std::to_string(i);
        // A grid of 97 columns, 10 apart: i = 200 gives 200 % 97 = 6 and 200 / 97 = 2, so "60x20".
        // BM_BuildWideByHand works out the same positions and has to change with this.
        const std::string pos = std::to_string(i % 97 * 10) + "x" + std::to_string(i / 97 * 10);
        // Odd indices are sprites, even ones plain nodes. The z of successive sprites runs 1, 3,
        // 0, 2, 4, so the children do not arrive in their z order.
        if (i % 2)
            text += "  <node type=\"sprite\" name=\"s" + n + "\" image=\"bench::unit.png\" pos=\"" + pos +
                    "\" z=\"" + std::to_string(i % 5) + "\" opacity=\"200\"/>\n";
        else
            text += "  <node type=\"node\" name=\"n" + n + "\" pos=\"" + pos + "\" tag=\"" + n +
                    "\" scale=\"1x1\"/>\n";
    }
    return text + "</children></wide>\n";
}

// The ##speed## and ##hp## marks are filled from the macroses of the description that names this
// one as its template. BM_BuildUnitByHand repeats the names, the actions and the resulting
// parameters in code, so an edit here needs one there.
const char* const kUnitBase = R"(<unit type="nodeext" name="unit" cascadeopacity="yes">
  <children>
    <node type="sprite" name="shadow" image="bench::effect.png" opacity="128" z="-1" scale="2x1"/>
    <node type="sprite" name="skin" image="bench::unit.png" center="0.5x0.1"/>
    <node type="sprite" name="bar_back" image="bench::bar.png" pos="0x40" color="303030"/>
    <node type="sprite" name="bar" image="bench::bar.png" pos="0x40" center="0x0.5"/>
    <node type="sprite" name="hit" image="bench::effect.png" pos="0x16" visible="no"/>
  </children>
  <actions>
    <action name="walk" value="RepeatForever[Sequence[MoveBy[0.4,0,3],MoveBy[0.4,0,-3]]]"/>
    <action name="hit" value="Sequence[Show[],FadeIn[0.05],FadeOut[0.2],Hide[]]"/>
    <action name="die" value="Sequence[FadeOut[0.5],RemoveSelf[]]"/>
  </actions>
  <events>
    <list name="on_hit"><runaction action="hit" target="hit"/></list>
    <list name="on_die"><runaction action="die" target=""/></list>
  </events>
  <paramcollection><radius value="20"/><velocity value="##speed##"/><health value="##hp##"/></paramcollection>
</unit>
)";
// The template path has to be the name under which setUp writes kUnitBase. With hp:120 and
// speed:40 the health becomes 120 and the velocity 40.
const char* const kUnit =
    R"(<creep template="bench/unit_base.xml" name="creep" macroses="hp:120,speed:40" scale="0.9x0.9"/>
)";

void setUp()
{
#if defined(__GLIBC__)
    // The allocator keeps what it is given back: otherwise whether a large buffer (a 4,000-node file's
    // text, a root's list of children) is mapped and unmapped at each iteration, faulting its pages in
    // again, depends on what the process freed before, and one side of a comparison pays for it.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
    // Log lines are dropped, so that writing them is not part of any measured time; main takes
    // this sink away after the run.
    engine::setLogSink([](const std::string&) {});
    auto* files = engine::FileUtils::getInstance();
    // The paths come before the configuration, the values and the sheets, which are read from
    // files.
    files->setDefaultResourceRootPath(std::string(TD_RESOURCES) + "/");
    files->setWritablePath(scratch().path());
    AppDelegate app;
    app.configurePath();
    app.applyConfigurations();
    app.loadXmlValues();
    createWindow();
    setDesignResolution();
    registration();
    // Lets load_node and fullPath find the generated files by short names such as
    // "bench/unit.xml", which are not in the resources folder.
    files->addSearchPath(scratch().path());
    ImageManager::shared().load_plist("images/title/title.plist", "title");
    ImageManager::shared().load_plist("images/ui/ui.plist", "ui");
    // The second argument of load_plist is the prefix of the frame names, so "bench" here is what
    // makes "bench::unit.png" in the descriptions and in the hand-made nodes resolve. The sheets
    // are loaded before the benchmarks run, outside every timed loop.
    std::string sheet = td::bench::writeSheet(scratch(), "bench_sheet",
                                              {{"unit.png", 32, 32, 0xC04030FF},
                                               {"bar.png", 32, 4, 0x30C030FF},
                                               {"effect.png", 16, 16, 0xFFFF80C0}});
    ImageManager::shared().load_plist(sheet, "bench");
    // Each size given to BM_LoadWide or BM_ParseWide needs its file from this list. The sizes
    // double, which lets main compare the time for 2N siblings with the time for N.
    for (int count : {500, 1000, 2000, 4000})
        scratch().write("bench/wide" + std::to_string(count) + ".xml", wideDescription(count));
    scratch().write("bench/unit_base.xml", kUnitBase);
    scratch().write("bench/unit.xml", kUnit);
}

// pugixml opens files by itself and knows nothing of the engine's search paths, so the parsing
// side resolves its names here first.
std::string fullPath(const std::string& relative)
{
    return engine::FileUtils::getInstance()->fullPathForFilename(relative);
}

// --- our code ------------------------------------------------------------------------------------------

// What the game does with a screen it leaves: its running actions stopped (the action manager holds
// their nodes until then), the nodes released.
void drop(IntrusivePtr<engine::Node>& node)
{
    // The caller's pointer is null afterwards. Cleanup has to come while the node is still held,
    // because it works through that pointer.
    node->cleanup();
    node.reset();
    // No frame loop runs here to empty the pool. Without this, released objects would pile up over
    // the iterations and their destruction would fall outside the iteration that made them.
    engine::AutoreleasePool::shared().clear();
}

// Times building from descriptions that are already parsed. The first load, outside the timed
// loop, fills the document cache; the parse counter then proves that no iteration parsed anything
// again.
void loadLoop(benchmark::State& state, const std::string& path)
{
    // After SkipWithError the loop below runs no iteration, so a missing description is reported
    // and drop is not reached with a null node.
    if (IntrusivePtr<engine::Node> first = xmlLoader::load_node(path))
        drop(first);
    else
        state.SkipWithError(("no node from " + path).c_str());
    // Taken after the first load, so that load's own parses do not count. If the counter stood at
    // 3 here and at 4 after the loop, some iteration read a file again and the time would not be
    // that of a cached build.
    const size_t parses = xmlLoader::documentCacheParses();
    for (auto _ : state)
    {
        IntrusivePtr<engine::Node> node = xmlLoader::load_node(path);
        benchmark::DoNotOptimize(node.ptr());
        // Inside the timed part, so the result covers building and destroying. The hand-made
        // versions release their nodes inside their loops too, which keeps the ratios even.
        drop(node);
    }
    if (xmlLoader::documentCacheParses() != parses)
        state.SkipWithError("a file was parsed again");
}

void BM_LoadTitle(benchmark::State& state)
{
    loadLoop(state, "ini/maingame/title.xml");
}

void BM_LoadMainLayer(benchmark::State& state)
{
    loadLoop(state, "ini/maingame/mainlayer.xml");
}

void BM_LoadWide(benchmark::State& state)
{
    loadLoop(state, "bench/wide" + std::to_string(state.range(0)) + ".xml");
    state.SetComplexityN(state.range(0));
}

// A creep from its unit file, which the game has read before (at the level's loading).
void BM_LoadUnit(benchmark::State& state)
{
    // Two descriptions take part, the unit and its template. The first load in loadLoop reads
    // both, so the timed ones only build.
    loadLoop(state, "bench/unit.xml");
}

// The first build of the title, files read and parsed with it.
void BM_LoadTitleFirstTime(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Emptied in each iteration, so each load reads and parses its files again. Later
        // benchmarks are not disturbed, since loadLoop fills the cache anew before it starts
        // timing.
        xmlLoader::clearDocumentCache();
        IntrusivePtr<engine::Node> node = xmlLoader::load_node("ini/maingame/title.xml");
        benchmark::DoNotOptimize(node.ptr());
        drop(node);
    }
}

// --- floors --------------------------------------------------------------------------------------------

void parseLoop(benchmark::State& state, const std::vector<std::string>& files)
{
    // The texts are read before the loop, which leaves only parsing in the measured time. One
    // iteration parses every file in the list.
    std::vector<std::string> texts;
    for (const std::string& file : files)
        texts.push_back(engine::FileUtils::getInstance()->getStringFromFile(fullPath(file)));
    for (auto _ : state)
        for (const std::string& text : texts)
        {
            pugi::xml_document doc;
            // load_buffer parses a copy and leaves the text unchanged, so the same text serves
            // each iteration. The document is local to the loop body, so freeing its tree is timed
            // as well.
            benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
        }
}

// Shared by both title floors. A file that the title's description starts to use has to be added
// here, or the floors would cover less work than the load they are compared with.
const std::vector<std::string> kTitleFiles{"ini/maingame/title.xml", "ini/maingame/title_button.xml"};

void BM_ParseTitleFiles(benchmark::State& state)
{
    parseLoop(state, kTitleFiles);
}

void BM_ParseMainLayerFiles(benchmark::State& state)
{
    // The title's two files are repeated here besides the main layer's own, so a change to
    // kTitleFiles has to be made in this list too.
    parseLoop(state,
              {"ini/maingame/mainlayer.xml", "ini/maingame/title.xml", "ini/maingame/title_button.xml"});
}

void BM_ParseWide(benchmark::State& state)
{
    parseLoop(state, {"bench/wide" + std::to_string(state.range(0)) + ".xml"});
}

// The files read from disk and parsed, as pugixml's own loader does.
void BM_ReadAndParseTitleFiles(benchmark::State& state)
{
    std::vector<std::string> paths;
    // Resolved ahead of the loop, so the search through the engine's paths is not charged to
    // pugixml.
    for (const std::string& file : kTitleFiles)
        paths.push_back(fullPath(file));
    for (auto _ : state)
        for (const std::string& path : paths)
        {
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_file(path.c_str()));
        }
}

engine::Sprite* frameSprite(const char* frame)
{
    // The frame is looked up by name for each sprite, so that lookup is part of the hand-made
    // times.
    return engine::Sprite::createWithSpriteFrame(ImageManager::shared().spriteFrame(frame));
}

// The nodes of the wide description made in plain code: what the engine's nodes cost by themselves.
void BM_BuildWideByHand(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state)
    {
        IntrusivePtr<engine::Node> root = engine::Node::create();
        root->setName("wide");
        for (int i = 0; i < count; ++i)
        {
            // The integer arithmetic is done before the conversion to float, as in
            // wideDescription: i = 200 gives (60, 20).
            const engine::Vec2 at(float(i % 97 * 10), float(i / 97 * 10));
            engine::Node* node = nullptr;
            if (i % 2)
            {
                node = frameSprite("bench::unit.png");
                node->setName("s" + std::to_string(i));
                node->setOpacity(200);
                // Set before addChild below, which reads the z back from the node. Plain nodes are
                // given none and pass on the one they were created with.
                node->setLocalZOrder(i % 5);
            }
            else
            {
                node = engine::Node::create();
                node->setName("n" + std::to_string(i));
                node->setTag(i);
                // The description writes scale="1x1" for these nodes, so the call is made here as
                // well to match its work.
                node->setScale(1.f, 1.f);
            }
            node->setPosition(at);
            root->addChild(node, node->getLocalZOrder());
        }
        // No action was run on these nodes, so nothing but this pointer and the pool needs letting
        // go, and no cleanup is called.
        root.reset();
        engine::AutoreleasePool::shared().clear();
    }
}

// The title's nodes, actions and events made in plain code.
void BM_BuildTitleByHand(benchmark::State& state)
{
    for (auto _ : state)
    {
        TitleByHand title = buildTitleByHand();
        benchmark::DoNotOptimize(title.root.ptr());
        // The title's clouds, birds, pennants and logo run endless actions, and the action manager
        // holds their nodes. They have to be stopped before the root is released, or the nodes
        // would stay alive after each iteration.
        title.root->cleanup();
        // Assigning an empty value releases the root, the stored actions and the event lists
        // inside the timed iteration.
        title = TitleByHand();
        engine::AutoreleasePool::shared().clear();
    }
}

// The creep's nodes, actions and parameters made in plain code.
void BM_BuildUnitByHand(benchmark::State& state)
{
    for (auto _ : state)
    {
        IntrusivePtr<NodeExt_> unit = NodeExt_::create();
        unit->setName("creep");
        unit->setCascadeOpacityEnabled(true);
        unit->setScale(0.9f);
        // Read in step with names below: index 3 is "bar", made from the bar frame. Both arrays
        // need the same five entries, the count the loop uses.
        const char* frames[] = {"bench::effect.png", "bench::unit.png", "bench::bar.png", "bench::bar.png",
                                "bench::effect.png"};
        const char* names[] = {"shadow", "skin", "bar_back", "bar", "hit"};
        for (int i = 0; i < 5; ++i)
        {
            engine::Sprite* sprite = frameSprite(frames[i]);
            sprite->setName(names[i]);
            // Only the shadow, at index 0, goes behind the others, as its z="-1" in kUnitBase
            // says.
            unit->addChild(sprite, i == 0 ? -1 : 0);
        }
        // The three actions are made and held but never run, so the unit can be released below
        // without a cleanup. They are freed at the end of the loop body, still within the timed
        // iteration.
        IntrusivePtr<engine::Action> walk = engine::RepeatForever::create(
            engine::Sequence::create(engine::MoveBy::create(0.4f, engine::Vec2(0, 3)),
                                     engine::MoveBy::create(0.4f, engine::Vec2(0, -3))));
        IntrusivePtr<engine::Action> hit =
            engine::Sequence::create(engine::Show::create(), engine::FadeIn::create(0.05f),
                                     engine::FadeOut::create(0.2f), engine::Hide::create());
        IntrusivePtr<engine::Action> die =
            engine::Sequence::create(engine::FadeOut::create(0.5f), engine::RemoveSelf::create());
        ParamCollection params;
        params["radius"] = "20";
        // The value that speed:40 puts in place of ##speed##; health likewise gets the 120 of
        // hp:120.
        params["velocity"] = "40";
        params["health"] = "120";
        benchmark::DoNotOptimize(params);
        unit.reset();
        engine::AutoreleasePool::shared().clear();
    }
}

BENCHMARK(BM_LoadTitle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseTitleFiles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAndParseTitleFiles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadTitleFirstTime)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildTitleByHand)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadMainLayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseMainLayerFiles)->Unit(benchmark::kMicrosecond);
// Each Arg makes a benchmark of its own, with the number added to its name: Arg(2000) is
// "BM_LoadWide/2000", the form main's ratios use.
BENCHMARK(BM_LoadWide)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseWide)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildWideByHand)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadUnit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildUnitByHand)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // Before any benchmark runs, since they all rely on its paths, sheets or generated files.
    setUp();
    using td::bench::Ratio;
    // Each row names its two benchmarks by their registered names, so renaming one or dropping an
    // Arg has to be followed here. In the two sibling rows a build whose time grows in line with
    // the count gives about 2, and one that grows with its square about 4.
    const int result = td::bench::runWithRatios(
        argc, argv,
        {
            {"title: load_node / parse of its files", "BM_LoadTitle", "BM_ParseTitleFiles", 2.0},
            {"title: load_node / read and parse of its files", "BM_LoadTitle", "BM_ReadAndParseTitleFiles",
             2.0},
            {"title, first build: load_node / read and parse", "BM_LoadTitleFirstTime",
             "BM_ReadAndParseTitleFiles", 0},
            {"title: the same nodes by hand / parse of its files", "BM_BuildTitleByHand",
             "BM_ParseTitleFiles", 0},
            {"title: load_node / the same nodes by hand", "BM_LoadTitle", "BM_BuildTitleByHand", 0},
            {"main layer: load_node / parse of its files", "BM_LoadMainLayer", "BM_ParseMainLayerFiles", 2.0},
            {"2,000 nodes: load_node / parse", "BM_LoadWide/2000", "BM_ParseWide/2000", 2.0},
            {"4,000 nodes: load_node / parse", "BM_LoadWide/4000", "BM_ParseWide/4000", 2.0},
            {"2,000 nodes: load_node / the same nodes by hand", "BM_LoadWide/2000", "BM_BuildWideByHand/2000",
             0},
            {"siblings 1,000 -> 2,000: t(2N) / t(N)", "BM_LoadWide/2000", "BM_LoadWide/1000", 2.2},
            {"siblings 2,000 -> 4,000: t(2N) / t(N)", "BM_LoadWide/4000", "BM_LoadWide/2000", 2.2},
            {"unit from a read description / by hand", "BM_LoadUnit", "BM_BuildUnitByHand", 0},
        });
    engine::setLogSink(nullptr);
    return result;
}
