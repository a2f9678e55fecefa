// The title screen and each of its windows drawn off screen at the shapes of real screens (4:3, 16:9,
// 20:9), each at a size that reads the 1x art and one that reads the 2x art, in English and Russian.
// Every frame is written as a PNG to the test's temporary folder to look at; the layout is checked by
// the nodes' boxes and the drawing at known pixels.
#include <gtest/gtest.h>

#include <string>

#include "engine/director/Director.h"
#include "engine/texture/ContentScale.h"
#include "ml/Language.h"
#include "ml/NodeHelpers.h"
#include "ml/ScrollMenu.h"
#include "scenes/title/LevelsLayer.h"
#include "tests/title_screen/OffscreenTitle.h"

namespace td::test
{
namespace
{

struct Shape
{
    const char* name;
    int width, height;
    float contentScale;
    DeviceLanguage language;
};

std::ostream& operator<<(std::ostream& out, const Shape& shape)
{
    return out << shape.name;
}

class TitleShapesTest : public OffscreenTitle, public ::testing::WithParamInterface<Shape>
{
protected:
    void SetUp() override
    {
        TitleLaunch::SetUp();
        const DeviceLanguage language = GetParam().language;
        Language::setDeviceLanguageSource([language] { return language; });
        if (!openWindow(engine::Size(float(GetParam().width), float(GetParam().height))))
            GTEST_SKIP() << "no off-screen display";
        step(kSettle);
    }

    engine::FrameImage capture(const std::string& what)
    {
        return OffscreenTitle::capture(std::string("shape_") + GetParam().name + "_" + what);
    }

    static engine::Size design() { return engine::Director::getInstance()->getWinSize(); }

    // The node's box lies on the screen, `margin` units inside its edges.
    void expectOnScreen(const engine::Node* node, const std::string& what, float margin = 4.f)
    {
        ASSERT_NE(node, nullptr) << what;
        const engine::Rect box = boxOf(node);
        const engine::Size screen = design();
        EXPECT_GE(box.getMinX(), margin) << what;
        EXPECT_GE(box.getMinY(), margin) << what;
        EXPECT_LE(box.getMaxX(), screen.width - margin) << what;
        EXPECT_LE(box.getMaxY(), screen.height - margin) << what;
    }

    // What each window shows beside its panel: the level rows' stars and lock, the quit question's
    // answers close above the panel's bottom edge.
    void checkParts(const std::string& window, engine::Node* layer, const engine::FrameImage& frame)
    {
        engine::Node* panel = getNodeByPath(layer, "window/panel");
        if (window == "levels")
        {
            // A fresh record: the first level is open without stars, the second locked.
            auto* list = getNodeByPath<ScrollMenu>(layer, "window/list");
            ASSERT_NE(list, nullptr);
            const engine::Color4B star = at(frame, pointOf(getNodeByPath(list->getItem(0), "stars/star2"), 0.5f, 0.45f));
            EXPECT_LT(brightness(star), 130) << "an empty star, dim";
            EXPECT_GT(star.r, star.b) << "an empty star, warm";
            engine::Node* lock = getNodeByPath(list->getItem(1), "lock");
            const engine::Color4B body = at(frame, pointOf(lock, 0.3f, 0.4f));
            EXPECT_GT(body.r, body.b + 80) << "the lock's golden body";
            EXPECT_GT(brightness(body), 140) << "the lock's golden body";
            EXPECT_LT(brightness(at(frame, pointOf(lock, 0.5f, 0.36f))), 90) << "the lock's keyhole";
        }
        if (window == "quit")
        {
            const engine::Rect yes = boxOf(getNodeByPath(layer, "window/menu/yes"));
            EXPECT_LT(yes.getMinY() - boxOf(panel).getMinY(), 0.18f * boxOf(panel).size.height)
                << "the answers stand close above the panel's bottom edge";
        }
    }
};

TEST_P(TitleShapesTest, TheTitleKeepsItsButtonsOffTheLogoAndOnScreen)
{
    EXPECT_EQ(engine::ContentScale::get(), GetParam().contentScale);
    engine::Node* logo = getNodeByPath(&title(), "block/logo");
    expectOnScreen(logo, "logo", 0.f);
    const char* buttons[] = {"block/menu/play", "block/menu/settings", "block/menu/quit"};
    for (const char* path : buttons)
    {
        engine::Node* button = getNodeByPath(&title(), path);
        expectOnScreen(button, path);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(boxOf(button).intersectsRect(boxOf(logo))) << path;
    }
    const engine::FrameImage frame = capture("title");
    // Sky at the top corners, meadow at the bottom ones: the background fills the screen.
    const engine::Size screen = design();
    for (const engine::Vec2& sky : {engine::Vec2(6, screen.height - 6), engine::Vec2(screen.width - 6, screen.height - 6)})
    {
        const engine::Color4B c = at(frame, sky);
        EXPECT_GT(c.b, c.r + 40) << "sky at " << sky.x;
    }
    const engine::Color4B grass = at(frame, engine::Vec2(6, 6));
    EXPECT_GT(grass.g, grass.b + 30) << "meadow";
    // The Play button's golden face beside its caption.
    const engine::Color4B face = at(frame, pointOf(getNodeByPath(&title(), "block/menu/play"), 0.12f, 0.5f));
    EXPECT_GT(face.r, face.b + 80);
    EXPECT_GT(brightness(face), 120);
}

TEST_P(TitleShapesTest, EveryWindowFitsTheScreenOverTheDimmedTitle)
{
    struct Window
    {
        const char* button;
        const char* name;
        std::vector<const char*> parts;
        engine::Vec2 parchment;  // a point of the panel that is bare parchment, as fractions of its box
    };
    const Window windows[] = {
        {"block/menu/play", "levels", {"window/panel", "window/menu/close", "window/caption", "window/info"}, {0.25f, 0.85f}},
        {"block/menu/settings", "settings", {"window/panel", "window/menu/close", "window/sound", "window/music"}, {0.25f, 0.85f}},
        {"block/menu/quit", "quit", {"window/panel", "window/menu/yes", "window/menu/no", "window/question"}, {0.25f, 0.15f}},
    };
    const engine::Vec2 corner(10, 10);
    const engine::FrameImage bare = capture("bare");
    for (const Window& window : windows)
    {
        SCOPED_TRACE(window.name);
        tapNode(&title(), window.button);
        step(kSettle);
        engine::Node* layer = topWindow();
        ASSERT_NE(layer, &title());
        for (const char* part : window.parts)
            expectOnScreen(getNodeByPath(layer, part), part, 0.f);
        const engine::FrameImage frame = capture(window.name);
        // The parchment of the panel, light and warm; the title beside it dimmed.
        const engine::Color4B parchment =
            at(frame, pointOf(getNodeByPath(layer, "window/panel"), window.parchment.x, window.parchment.y));
        EXPECT_GT(brightness(parchment), 190);
        EXPECT_GT(parchment.r, parchment.b + 20);
        EXPECT_LT(brightness(at(frame, corner)), brightness(at(bare, corner)) / 3);
        checkParts(window.name, layer, frame);
        pressBack();
        step(kSettle);
        ASSERT_EQ(topWindow(), &title());
    }
}

const Shape kShapes[] = {
    {"4x3_1x_en", 1024, 768, 1.f, DeviceLanguage::English},
    {"4x3_2x_ru", 2048, 1536, 2.f, DeviceLanguage::Russian},
    {"16x9_1x_ru", 1366, 768, 1.f, DeviceLanguage::Russian},
    {"16x9_2x_en", 2560, 1440, 2.f, DeviceLanguage::English},
    {"20x9_1x_en", 1200, 540, 1.f, DeviceLanguage::English},
    {"20x9_2x_ru", 2400, 1080, 2.f, DeviceLanguage::Russian},
};

INSTANTIATE_TEST_SUITE_P(Screens, TitleShapesTest, ::testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace td::test
