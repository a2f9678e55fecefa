/*
 * Gives each loader test a clean start and leaves nothing behind for the next. SetUp and TearDown
 * both go through resetServices, which drops the shared factory, caches, language and macros. The
 * write helpers then put small descriptions into the test's resource folder, where the loader
 * finds them by relative name.
 */
#include "tests/ml_loadxml/LoaderTest.h"

#include "engine/files/FileUtils.h"
#include "engine/menu/MenuItem.h"
#include "engine/render/GLProgramCache.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"
#include "ml/CustomShadersCache.h"
#include "ml/ImageManager.h"
#include "ml/Language.h"
#include "ml/ObjectFactory.h"
#include "ml/loadxml/Macros.h"
#include "ml/loadxml/xmlLoader.h"
#include "tests/ml_loadxml/ProbeExt.h"

namespace td::test
{

void LoaderTest::SetUp()
{
    EngineTest::SetUp();
    resetServices();
    _files.makeResourceRoot();
    // Has to follow resetServices, which discards the factory together with the classes booked in
    // it.
    Factory::shared().book<ProbeExt>("probe");
    Factory::shared().book<engine::MenuItem>("testitem");
    ProbeExt::calls().clear();
}

void LoaderTest::TearDown()
{
    // Every directory entered during a load must have been left again, even if the load failed.
    EXPECT_EQ(xmlLoader::directoryDepth(), 0u);
    resetServices();
    EngineTest::TearDown();
}

void LoaderTest::resetServices()
{
    Singlton<Factory>::reset();
    Singlton<Language>::reset();
    Singlton<ImageManager>::reset();
    Singlton<CustomShadersCache>::reset();
    Language::setDeviceLanguageSource({});
    engine::SpriteFrameCache::resetInstance();
    engine::TextureCache::resetInstance();
    engine::GLProgramCache::resetInstance();
    engine::FileUtils::resetInstance();
    xmlLoader::macros::clear();
}

void LoaderTest::writeLanguage() const
{
    write("lang/lang.xml",
          R"(<lang><languages default="en" forced=""><language en="lang/en.plist"/></languages></lang>)");
    write("lang/en.plist",
          R"(<plist version="1.0"><dict><key>greeting</key><string>Hello!</string></dict></plist>)");
    Language::setDeviceLanguageSource([] { return DeviceLanguage::English; });
}

IntrusivePtr<engine::Node> LoaderTest::loadText(const std::string& xml)
{
    write("test.xml", xml);
    return xmlLoader::load_node("test.xml");
}

}  // namespace td::test
