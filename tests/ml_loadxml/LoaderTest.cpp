#include "tests/ml_loadxml/LoaderTest.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/menu/MenuItem.h"
#include "engine/render/GLProgramCache.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/texture/Image.h"
#include "engine/texture/TextureCache.h"
#include "ml/CustomShadersCache.h"
#include "ml/ImageManager.h"
#include "ml/Language.h"
#include "ml/ObjectFactory.h"
#include "ml/loadxml/Macros.h"
#include "ml/loadxml/xmlLoader.h"
#include "tests/ml_loadxml/ProbeExt.h"

namespace fs = std::filesystem;

namespace td::test
{

void LoaderTest::SetUp()
{
    EngineTest::SetUp();
    resetServices();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path root = fs::path(::testing::TempDir()) / ("ml_loadxml_" + std::to_string(::getpid()) + "_" +
                                                      test->test_suite_name() + "_" + test->name());
    fs::remove_all(root);
    fs::create_directories(root);
    _root = root.string() + "/";
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(_root);
    engine::FileUtils::getInstance()->setSearchPaths({""});
    Factory::shared().book<ProbeExt>("probe");
    Factory::shared().book<engine::MenuItem>("testitem");
    ProbeExt::calls().clear();
}

void LoaderTest::TearDown()
{
    EXPECT_EQ(xmlLoader::directoryDepth(), 0u);
    resetServices();
    fs::remove_all(_root);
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

void LoaderTest::write(const std::string& relative, const std::string& content) const
{
    fs::path path = fs::path(_root) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

void LoaderTest::writePng(const std::string& relative, int w, int h) const
{
    fs::path path = fs::path(_root) / relative;
    fs::create_directories(path.parent_path());
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 255);
    ASSERT_TRUE(engine::Image::writeImageFile(path.string(), rgba.data(), w, h));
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
