/*
 * Gives each scene test a fresh set of shared services and puts static settings back to known
 * values, both before and after the test. It also supplies the helpers that put a scene on screen,
 * inject input and build countable buttons.
 */
#include "tests/ml_scenes/ScenesTest.h"

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/node/Scene.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"
#include "ml/ImageManager.h"
#include "ml/LayerLoader.h"
#include "ml/MouseHoverScroll.h"
#include "ml/ObjectFactory.h"
#include "ml/SmartScene.h"
#include "ml/loadxml/Macros.h"

namespace td::test
{

void ScenesTest::SetUp()
{
    EngineTest::SetUp();
    resetServices();
    // Comes after resetServices(), because that call discards the FileUtils instance and anything
    // set on it.
    _files.makeResourceRoot({"", std::string(TD_RESOURCES) + "/"});
}

void ScenesTest::TearDown()
{
    resetServices();
    EngineTest::TearDown();
}

void ScenesTest::resetServices()
{
    Singlton<MouseHoverScroll>::reset();
    Singlton<ImageManager>::reset();
    Singlton<Factory>::reset();
    engine::SpriteFrameCache::resetInstance();
    engine::TextureCache::resetInstance();
    engine::FileUtils::resetInstance();
    xmlLoader::macros::clear();
    // Static settings survive a test, so they are restored by hand; the shadow tests rely on 204.
    SmartScene::setOpacityBackLayer(204);
    LayerLoader::setReportFunction({});
}

void ScenesTest::run(engine::Scene* scene)
{
    engine::Director::getInstance()->runWithScene(scene);
    step();
}

engine::InputInjector& ScenesTest::input()
{
    return engine::Director::getInstance()->getEventDispatcher()->getInputInjector();
}

IntrusivePtr<engine::MenuItem> ScenesTest::countingItem(int& counter, float w, float h)
{
    // The item keeps a reference to `counter`, which must stay in place for as long as the item
    // can be activated.
    IntrusivePtr<engine::MenuItem> item(engine::MenuItem::create([&counter](engine::Ref*) { ++counter; }));
    item->setContentSize(engine::Size(w, h));
    item->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    return item;
}

}  // namespace td::test
