/*
 * Gives the action tests a running scene, a resource folder of their own and small sprite sheets
 * made on the spot. Shared services are reset before and after each test, so cached frames,
 * textures and macros don't pass from one test to the next. A test adds its nodes to the scene,
 * starts an action on one and steps the frames.
 */
#include "tests/ml_actions/ActionsTest.h"

#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/node/Scene.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"
#include "ml/ImageManager.h"
#include "ml/actions/FrameAnimations.h"
#include "ml/loadxml/Macros.h"

namespace td::test
{

void ActionsTest::SetUp()
{
    EngineTest::SetUp();
    resetServices();
    // Comes after the reset, which discards the old file lookup and would discard paths set up
    // earlier.
    _files.makeResourceRoot();
    _scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(_scene);
    // The director takes up the new scene at its next frame.
    step();
}

void ActionsTest::TearDown()
{
    // The services are dropped before the engine they rest on is taken down.
    resetServices();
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

void ActionsTest::loadSheet(const std::string& key, const std::vector<std::string>& frames) const
{
    std::string entries;
    // Lays the frames side by side, each 2 by 2: three frames start at x = 0, 2 and 4 and need an
    // image 6 wide and 2 high.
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
    // The list names this image, so both files are written before the sheet is loaded.
    writePng(key + ".png", static_cast<int>(2 * frames.size()), 2);
    ImageManager::shared().load_plist(key + ".plist", key);
}

void ActionsTest::run(engine::Node* node, engine::Action* action, int frames, float dt)
{
    node->runAction(action);
    step(frames, dt);
}

}  // namespace td::test
