/*
 * Sets up, once per process, the surroundings the fuzz harnesses run in, and cleans them between
 * inputs. The first get() makes a unique scratch folder, points the engine's file search at it and
 * gives the director a view. A harness then writes its input, adds nodes to scene() if it needs
 * them, runs frames with step() and ends with endInput(), which keeps the scene itself for the
 * next input.
 */
#include "tests/fuzz/FuzzWorld.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/files/FileUtils.h"
#include "engine/node/Scene.h"

namespace fs = std::filesystem;

namespace td::fuzz
{

FuzzWorld& FuzzWorld::get()
{
    static FuzzWorld world;
    return world;
}

FuzzWorld::FuzzWorld()
{
    std::string pattern = (fs::temp_directory_path() / "td_fuzz_XXXXXX").string();
    // mkdtemp() replaces the X's in the string's own buffer, so pattern holds the real folder name
    // afterwards.
    if (!mkdtemp(pattern.data()))
    {
        std::perror("td fuzz: cannot make a scratch folder");
        std::abort();
    }
    _scratch = pattern + "/";
    if (!std::getenv("TD_FUZZ_LOG"))
        engine::setLogSink([](const std::string&) {});
    auto* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(TD_RESOURCES);
    files->setSearchPaths({_scratch + "res", ""});
    files->setWritablePath(_scratch + "writable");
    auto view = std::make_unique<engine::View>("fuzz", engine::Size(1024, 768), false);
    view->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::SHOW_ALL);
    engine::Director::getInstance()->setView(std::move(view));
}

FuzzWorld::~FuzzWorld()
{
    // With an error_code, a file system error is reported instead of thrown out of the destructor.
    std::error_code ignored;
    fs::remove_all(_scratch, ignored);
}

std::string FuzzWorld::write(const std::string& relative, const uint8_t* data, size_t size) const
{
    fs::path path = fs::path(_scratch) / relative;
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
    {
        std::perror(path.c_str());
        std::abort();
    }
    // Empty input still leaves an empty file, since opening with "wb" creates or truncates it.
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);
    // Drops remembered lookups, so that names are resolved against the files now on disk.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    return path.string();
}

engine::Scene* FuzzWorld::scene()
{
    engine::Director* director = engine::Director::getInstance();
    if (!_scene || director->getRunningScene() != _scene.get())
    {
        _scene = engine::Scene::create();
        if (director->getRunningScene())
            director->replaceScene(_scene.get());
        else
            director->runWithScene(_scene.get());
        director->mainLoop(1.f / 60.f);
    }
    return _scene.get();
}

void FuzzWorld::step(int frames)
{
    for (int i = 0; i < frames; ++i)
        engine::Director::getInstance()->mainLoop(1.f / 60.f);
    engine::AutoreleasePool::shared().clear();
}

void FuzzWorld::endInput()
{
    // Still null when the harnesses run so far only wrote files and never asked for scene().
    if (_scene)
        _scene->removeAllChildren();
    std::error_code ignored;
    fs::remove_all(fs::path(_scratch) / "writable", ignored);
    fs::remove_all(fs::path(_scratch) / "res", ignored);
    engine::FileUtils::getInstance()->purgeCachedEntries();
    engine::AutoreleasePool::shared().clear();
}

}  // namespace td::fuzz
