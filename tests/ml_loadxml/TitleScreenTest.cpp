// The first screen as the game ships it: built from its description with the real resources.
#include <gtest/gtest.h>

#include "engine/files/FileUtils.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/texture/Texture2D.h"
#include "ml/ImageManager.h"
#include "ml/Language.h"
#include "ml/LayerExt.h"
#include "ml/MenuItem.h"
#include "ml/NodeHelpers.h"
#include "ml/loadxml/xmlLoader.h"
#include "tests/ml_loadxml/LoaderTest.h"

namespace td::test
{
namespace
{

// One language with the captions its buttons must show. The name serves as the suffix of the
// test's name.
struct Captions
{
    const char* name;
    DeviceLanguage language;
    const char* play;
    const char* settings;
    const char* quit;
};

class TitleScreen : public LoaderTest, public ::testing::WithParamInterface<Captions>
{
protected:
    // The resource root is moved to the real resources after the base set-up and before the sheets
    // are loaded, as their paths are relative to it.
    void SetUp() override
    {
        LoaderTest::SetUp();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(std::string(TD_RESOURCES) + "/");
        // The lambda asks for the parameter when it is called, so the language follows the test
        // that is running.
        Language::setDeviceLanguageSource([] { return GetParam().language; });
        // The second argument is the prefix used in image names: "title::logo.png",
        // "ui::button_normal.png".
        ImageManager::shared().load_plist("images/title/title.plist", "title");
        ImageManager::shared().load_plist("images/ui/ui.plist", "ui");
    }
};

TEST_P(TitleScreen, IsBuiltFromItsDescription)
{
    LogCapture log;
    auto title = xmlLoader::load_node<LayerExt>("ini/maingame/title.xml");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getName(), "title");
    // A warning of any sort fails the test. The first line is read only on failure, when there is
    // one.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();

    auto* background = getNodeByPath<engine::Sprite>(title, "background");
    ASSERT_NE(background, nullptr);
    EXPECT_NE(background->getTexture(), nullptr);
    auto* logo = getNodeByPath<engine::Sprite>(title, "block/logo");
    ASSERT_NE(logo, nullptr);
    // Compares the frame itself, so a logo showing some other image of the same size would not
    // pass.
    EXPECT_TRUE(logo->isFrameDisplayed(ImageManager::shared().spriteFrame("title::logo.png")));

    const Captions& captions = GetParam();
    const std::pair<const char*, const char*> buttons[] = {
        {"block/menu/play", captions.play}, {"block/menu/settings", captions.settings}, {"block/menu/quit", captions.quit}};
    for (const auto& [path, caption] : buttons)
    {
        // Adds the path to failure messages from the loop, which would otherwise not tell the
        // three buttons apart.
        SCOPED_TRACE(path);
        auto* button = getNodeByPath<mlMenuItem>(title, path);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getImageNormal(), "ui::button_normal.png");
        ASSERT_NE(button->getLabelNormal(), nullptr);
        // The caption depends on the device language set above, so this line covers the
        // translation.
        EXPECT_EQ(button->getLabelNormal()->getString(), caption);
        EXPECT_TRUE(button->getLabelNormal()->isVisible());
    }
    EXPECT_TRUE(getNodeByPath<mlMenuItem>(title, "block/menu/quit")->getCallback());
}

// The last argument names each case after its language, as in IsBuiltFromItsDescription/Russian.
// Such names must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Languages, TitleScreen,
    ::testing::Values(Captions{"English", DeviceLanguage::English, "Play", "Settings", "Quit"},
                      Captions{"Russian", DeviceLanguage::Russian, "Играть", "Настройки", "Выход"}),
    [](const ::testing::TestParamInfo<Captions>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace td::test
