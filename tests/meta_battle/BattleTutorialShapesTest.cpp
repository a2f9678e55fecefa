// The first battle's tutorials drawn off screen at the shapes of real screens, in English and Russian:
// the hand on the tower place, the bubble over the build menu, the hand on the wave's icon, each bubble
// clear of the score bar. Every frame is written as a PNG to the test's temporary folder
// ("battle_tutorial_" + shape + "_" + tutorial).
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/AppDelegate.h"
#include "engine/desktop/DesktopBackend.h"
#include "engine/desktop/FrameImage.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "ml/Config.h"
#include "ml/Language.h"
#include "ml/NodeHelpers.h"
#include "scenes/gamegs/ScoreNode.h"
#include "scenes/tutorial/Tutorial.h"
#include "scenes/tutorial/TutorialManager.h"
#include "support/ScoreCounter.h"
#include "tests/meta_battle/MetaBattle.h"
#include "tests/support/FrameChecks.h"
#include "tests/support/KeepGraphicsDriversLoaded.h"

namespace td::test
{
namespace
{

// Launches the game on an off-screen window with the size and language of one ScreenShape, then
// goes through the first level's tutorials in the order the battle opens them. For each one
// shown() waits until it is open, captures a frame and checks the bubble's place and colour;
// between those calls the test does what the open tutorial asks, which brings on the next. A
// tutorial that never opens gives null and ends the test.
class BattleTutorialShapesTest : public MetaBattle, public testing::WithParamInterface<ScreenShape>
{
protected:
    void SetUp() override
    {
        // The last argument 0 keeps a driver already set in the environment. It has to be set
        // before the backend opens.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        MetaBattle::SetUp();
        const DeviceLanguage language = GetParam().language;
        // The language is captured by value, since the source outlives this function's local
        // variable.
        Language::setDeviceLanguageSource([language] { return language; });
        useTutorials(true);
        const engine::Size size(float(GetParam().width), float(GetParam().height));
        g_windowSize = size;
        auto backend = std::make_unique<engine::DesktopBackend>();
        // TearDown runs after a skip too, so the window size set above is still put back for the
        // tests that follow.
        if (!backend->open(size, false, true))
            GTEST_SKIP() << "no off-screen display";
        // Taken before the move, which leaves the unique pointer empty.
        desktop = backend.get();
        ASSERT_TRUE(launch(std::move(backend)));
        Config::shared()["useUsersGift"] = "no";
    }

    void TearDown() override
    {
        g_windowSize = engine::Size(1366, 768);
        MetaBattle::TearDown();
    }

    engine::FrameImage capture(const std::string& what)
    {
        engine::FrameImage image = desktop->captureFrame(&battle());
        EXPECT_FALSE(image.empty());
        EXPECT_TRUE(image.savePng(testing::TempDir() + "battle_tutorial_" + GetParam().name + "_" + what + ".png"));
        return image;
    }
    static engine::Color4B at(const engine::FrameImage& image, const engine::Vec2& point)
    {
        // Scene points are scaled to pixels and shifted by the viewport's origin, so margins
        // around the picture are allowed for: with an origin of 100 and a scale of 0.5, x = 400
        // reads pixel 300.
        const engine::View* view = engine::Director::getInstance()->getOpenGLView();
        const engine::Rect& viewport = view->getViewportRect();
        return image.pixel(int(viewport.origin.x + point.x * view->getScaleX()),
                           int(viewport.origin.y + point.y * view->getScaleY()));
    }
    void expectClearOfTheScoreBar(const engine::Node* bubble, const std::string& name) const
    {
        ASSERT_NE(bubble, nullptr) << name;
        const engine::Rect box = sceneBoxOf(bubble);
        // Each plate is tested by its own box and hidden ones are passed over, so a bubble may lie
        // in the gaps between plates.
        for (const engine::Node* plate : battle().getScoreNode()->getChildren())
        {
            const bool covers = plate->isVisible() && box.intersectsRect(sceneBoxOf(plate));
            EXPECT_FALSE(covers) << name << " over " << plate->getName();
        }
    }
    // The tutorial open now, once its name is `name`; its bubble on the screen and drawn as parchment.
    Tutorial* shown(const std::string& name)
    {
        if (!stepUntil([&name] {
                Tutorial* open = TutorialManager::shared().current();
                return open && open->getName() == name;
            }, 60 * 10))
            return nullptr;
        // Half a second more at 60 frames a second before the capture, so the bubble is not judged
        // on the frame it opens. The tutorial is fetched again afterwards, as the one open may
        // have changed meanwhile.
        step(30);
        Tutorial* tutorial = TutorialManager::shared().current();
        const engine::FrameImage frame = capture(name);
        engine::Node* bubble = getNodeByPath(tutorial, "bubble");
        expectOnScreen(bubble, name + " bubble");
        expectClearOfTheScoreBar(bubble, name);
        // Beside the text, which stays on the bubble's body whichever way up the bubble stands.
        const engine::Vec2 text = pointOf(getNodeByPath(bubble, "text"), 0.5f, 0.5f);
        const engine::Color4B paper = at(frame, engine::Vec2(pointOf(bubble, 0.08f, 0.5f).x, text.y));
        // Light and warm: a pixel of (230, 210, 170) averages 203 and has more red than blue, so
        // it passes; pure white fails the second check and a dark brown the first.
        EXPECT_GT((paper.r + paper.g + paper.b) / 3, 185) << name;
        EXPECT_GT(paper.r, paper.b) << name;
        return tutorial;
    }

    // Not owned: the backend itself is handed to launch(). Null until SetUp has opened it.
    engine::DesktopBackend* desktop = nullptr;
};

TEST_P(BattleTutorialShapesTest, TheFirstBattlesHandsAndBubbles)
{
    ASSERT_TRUE(playLevel(0));
    Tutorial* build = shown("battle_buildtower");
    ASSERT_NE(build, nullptr);
    expectOnScreen(getNodeByPath(build, "hand"), "hand on the place");
    TowerPlace* place = layer().getTowerPlace(0);
    tapMap(place->getPosition());
    ASSERT_NE(shown("battle_buildmenu"), nullptr);
    // Enough money for the tower, which is built by a call and not through the menu; once it
    // stands, the tutorial for calling the wave is expected.
    ScoreCounter::shared().setMoney(kMoneyGear, 1000, false);
    ASSERT_NE(board().createTower("machinegun", place, true), nullptr);
    Tutorial* call = shown("battle_callwave");
    ASSERT_NE(call, nullptr);
    expectOnScreen(getNodeByPath(call, "hand"), "hand on the wave icon");
}

// 1366 by 768 is close to 16:9 and 1200 by 540 is exactly 20:9. The names end up in test names and
// picture files, so they must differ and keep to letters, digits and underscores.
const ScreenShape kShapes[] = {
    {"16x9_1x_en", 1366, 768, 1.f, DeviceLanguage::English},
    {"20x9_1x_ru", 1200, 540, 1.f, DeviceLanguage::Russian},
};

INSTANTIATE_TEST_SUITE_P(Screens, BattleTutorialShapesTest, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<ScreenShape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace td::test
