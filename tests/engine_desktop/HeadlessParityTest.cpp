// The same scene measured with the desktop backend (drawn) and headless (never drawn): sizes come from
// file headers, so content sizes, boxes and hit tests agree.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/InputInjector.h"
#include "engine/event/Touch.h"
#include "engine/label/FontCache.h"
#include "engine/label/Label.h"
#include "engine/label/SystemFonts.h"
#include "engine/node/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"
#include "tests/engine_desktop/DesktopTest.h"

namespace td::test
{
namespace
{
using engine::Vec2;

// Builds the same small scene twice, once on the desktop backend and once in a headless view, and
// compares what the engine reports for it. measure() puts two sprites and two labels into a
// running scene, steps it, reads their sizes and boxes, then taps a fixed list of points while
// touch listeners log the nodes they hit. The three vectors are filled in a fixed order, so the
// two runs compare element by element. Between the runs the test resets the engine's singletons,
// and the first run has to come first because it uses the backend the fixture opened.
struct Measures
{
    std::vector<engine::Size> sizes;
    std::vector<engine::Rect> boxes;
    std::vector<std::string> hits;
};

class HeadlessParityTest : public DesktopTest
{
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        writePng("crate.png", 24, 16, [](int, int) { return engine::Color4B(200, 100, 0, 255); });
        writePng("sheet.png", 16, 16, [](int, int) { return engine::Color4B(0, 200, 0, 255); });
        // The frame is both trimmed and rotated in the sheet: its rect is 8 x 12 but its source
        // size is 14 x 16. The sprite's content size must be the source size, which the test
        // checks for node 1.
        writeText(
            "sheet.plist",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
            "<key>gem.png</key><dict><key>frame</key><string>{{0,0},{8,12}}</string><key>offset</key>"
            "<string>{2,1}</string><key>rotated</key><true/><key>sourceSize</key><string>{14,16}</string>"
            "</dict></dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict>"
            "</plist>\n");
    }

    Measures measure()
    {
        engine::Scene* scene = runScene();
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
        std::string face =
            std::string(engine::SystemFonts::kSystemFolder) + engine::SystemFonts::kDefaultFile;
        std::vector<engine::Node*> nodes = {
            engine::Sprite::create("crate.png"),
            engine::Sprite::createWithSpriteFrameName("gem.png"),
            engine::Label::createWithTTF(engine::TTFConfig(face, 24), "Wave 3"),
            engine::Label::createWithSystemFont("Gold", "Arial", 18),
        };
        const Vec2 places[] = {Vec2(30, 30), Vec2(80, 40), Vec2(140, 100), Vec2(50, 120)};
        Measures m;
        for (size_t i = 0; i < nodes.size(); ++i)
        {
            engine::Node* node = nodes[i];
            EXPECT_NE(node, nullptr);
            node->setName("node" + std::to_string(i));
            node->setPosition(places[i]);
            node->setScale(1.5f);
            node->setRotation(float(i) * 20.f);
            scene->addChild(node);
            auto* listener = engine::EventListenerTouchOneByOne::create();
            listener->setSwallowTouches(true);
            // The listener writes into the local m by reference, so taps belong inside measure().
            listener->onTouchBegan = [node, &m](engine::Touch* touch, engine::Event*)
            {
                // The bounding box is in the parent's coordinates. It can be compared with the
                // touch location because each node is a direct child of the scene.
                if (!node->getBoundingBox().containsPoint(touch->getLocation()))
                    return false;
                m.hits.push_back(node->getName());
                return true;
            };
            engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
                listener, node);
        }
        step(2);
        for (engine::Node* node : nodes)
        {
            m.sizes.push_back(node->getContentSize());
            m.boxes.push_back(node->getBoundingBox());
        }
        // The crate is 24 x 16 at scale 1.5, so it reaches 18 to each side of x = 30 and the tap
        // at x = 41 is still inside.
        for (const Vec2& p : {Vec2(30, 30), Vec2(41, 30), Vec2(80, 40), Vec2(80, 52), Vec2(140, 100),
                              Vec2(50, 120), Vec2(190, 10)})
        {
            // A marker before each tap keeps the hits apart; a tap that hits nothing leaves its
            // marker with no name after it.
            m.hits.push_back("@");
            engine::InputInjector::current().tap(p);
        }
        return m;
    }
};

TEST_F(HeadlessParityTest, SizesBoxesAndHitsMatchHeadless)
{
    Measures drawn = measure();
    // Captured before the resets, while the drawn scene is still the running one.
    EXPECT_FALSE(backend().captureFrame(engine::Director::getInstance()->getRunningScene()).empty());

    // Without these resets the second run could take its sizes from textures, frames and fonts
    // cached by the drawn run.
    engine::Director::resetInstance();
    engine::TextureCache::resetInstance();
    engine::SpriteFrameCache::resetInstance();
    engine::FontCache::resetInstance();
    auto view = std::make_unique<engine::View>("headless", engine::Size(kWidth, kHeight), false);
    view->setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::SHOW_ALL);
    engine::Director::getInstance()->setView(std::move(view));
    // If the second view had a real backend, the comparisons below would prove nothing about
    // headless mode.
    ASSERT_TRUE(engine::Director::getInstance()->getBackend()->isHeadless());
    Measures headless = measure();

    EXPECT_EQ(drawn.sizes, headless.sizes);
    EXPECT_EQ(drawn.boxes, headless.boxes);
    EXPECT_EQ(drawn.hits, headless.hits);
    // Absolute values, since two runs that are wrong in the same way would still be equal.
    EXPECT_EQ(drawn.sizes[0], engine::Size(24, 16));
    EXPECT_EQ(drawn.sizes[1], engine::Size(14, 16));
    // Hit lists holding only markers would also match, so at least one real hit is required.
    EXPECT_GT(std::count(drawn.hits.begin(), drawn.hits.end(), "node0"), 0);
}

}  // namespace
}  // namespace td::test
