#include "tests/ml_actions/ActionsTest.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/node/Scene.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/texture/Image.h"
#include "engine/texture/TextureCache.h"
#include "ml/ImageManager.h"
#include "ml/actions/FrameAnimations.h"
#include "ml/loadxml/Macros.h"

namespace fs = std::filesystem;

namespace td::test
{

void ActionsTest::SetUp()
{
    EngineTest::SetUp();
    resetServices();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path root = fs::path(::testing::TempDir()) / ("ml_actions_" + std::to_string(::getpid()) + "_" +
                                                      test->test_suite_name() + "_" + test->name());
    fs::remove_all(root);
    fs::create_directories(root);
    _root = root.string() + "/";
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(_root);
    engine::FileUtils::getInstance()->setSearchPaths({""});
    _scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(_scene);
    step();
}

void ActionsTest::TearDown()
{
    resetServices();
    fs::remove_all(_root);
    EngineTest::TearDown();
}

void ActionsTest::resetServices()
{
    Singlton<FrameAnimations>::reset();
    Singlton<ImageManager>::reset();
    engine::SpriteFrameCache::resetInstance();
    engine::TextureCache::resetInstance();
    engine::FileUtils::resetInstance();
    xmlLoader::macros::clear();
}

IntrusivePtr<engine::Sprite> ActionsTest::addSprite()
{
    IntrusivePtr<engine::Sprite> sprite(engine::Sprite::create());
    _scene->addChild(sprite);
    return sprite;
}

void ActionsTest::write(const std::string& relative, const std::string& content) const
{
    fs::path path = fs::path(_root) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

void ActionsTest::writePng(const std::string& relative, int w, int h) const
{
    fs::path path = fs::path(_root) / relative;
    fs::create_directories(path.parent_path());
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 255);
    ASSERT_TRUE(engine::Image::writeImageFile(path.string(), rgba.data(), w, h));
}

void ActionsTest::loadSheet(const std::string& key, const std::vector<std::string>& frames) const
{
    std::string entries;
    for (size_t i = 0; i < frames.size(); ++i)
        entries += "<key>" + frames[i] + "</key><dict><key>frame</key><string>{{" + std::to_string(2 * i) +
                   ",0},{2,2}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                   "<key>sourceSize</key><string>{2,2}</string></dict>";
    write(key + ".plist",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" +
              entries +
              "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
              "<key>textureFileName</key><string>" +
              key + ".png</string></dict></dict></plist>");
    writePng(key + ".png", static_cast<int>(2 * frames.size()), 2);
    ImageManager::shared().load_plist(key + ".plist", key);
}

void ActionsTest::run(engine::Node* node, engine::Action* action, int frames, float dt)
{
    node->runAction(action);
    step(frames, dt);
}

}  // namespace td::test
