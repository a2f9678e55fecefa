// Layout relative to the screen, kept by the loader and applied again when the design size changes.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "ml/NodeHelpers.h"
#include "ml/ScreenAnchor.h"
#include "ml/ScreenLayout.h"
#include "ml/SmartScene.h"
#include "tests/ml_loadxml/LoaderTest.h"

namespace td::test
{
namespace
{

// The loaded node is kept in the fixture so that child can look up paths below it, while the scene
// belongs to the test, which must hold it. A scene remembers the design size it was made for, so
// sceneWith has to come before a call of designSize.
class ScreenLayoutTest : public LoaderTest
{
protected:
    // A scene of the design size of now holding the description's node.
    IntrusivePtr<engine::Scene> sceneWith(const std::string& xml)
    {
        IntrusivePtr<engine::Scene> scene(engine::Scene::create());
        node = loadText(xml);
        EXPECT_TRUE(node);
        if (node)
            scene->addChild(node.ptr());
        return scene;
    }
    static void designSize(float width, float height)
    {
        // Changes the view alone. Scenes that already exist keep their old layout until
        // ScreenLayout::fit runs or a SmartScene enters.
        engine::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(
            width, height, engine::ResolutionPolicy::SHOW_ALL);
    }
    engine::Node* child(const std::string& path) { return getNodeByPath(node.ptr(), path); }

    IntrusivePtr<engine::Node> node;
};

TEST_F(ScreenLayoutTest, ScreenRelativePositionsAndStretchesFollowANewDesignSize)
{
    writePng("box.png", 100, 50);
    IntrusivePtr<engine::Scene> scene = sceneWith(R"(<layer type="layer">
        <children>
            <node type="node" name="centre" pos="frame:0.5x0.5"/>
            <node type="node" name="corner" pos="righttop:-40x-30"/>
            <node type="node" name="offset" pos="frame:0x0.75add:-120x0"/>
            <node type="node" name="fixed" pos="10x20"/>
            <node type="sprite" name="fill" image="box.png" pos="frame:0.5x0.5" strech="frame:1x1:max"/>
        </children>
    </layer>)");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->getContentSize(), engine::Size(1024, 768));
    // Offsets count from the named corner: 1024 - 40 = 984 and 768 - 30 = 738.
    EXPECT_EQ(child("corner")->getPosition(), engine::Vec2(984, 738));

    designSize(1136, 511);
    ScreenLayout::fit(*scene);
    EXPECT_EQ(scene->getContentSize(), engine::Size(1136, 511));
    EXPECT_EQ(node->getContentSize(), engine::Size(1136, 511)) << "a layer of the old screen fills the new";
    // Positions are worked out anew from the descriptions, not scaled from the old ones: the
    // centre is half of 1136 x 511, the corner is 1136 - 40 and 511 - 30, and the offset is 0 -
    // 120 and 0.75 * 511 = 383.25.
    EXPECT_TRUE(child("centre")->getPosition().equals(engine::Vec2(568, 255.5f)));
    EXPECT_TRUE(child("corner")->getPosition().equals(engine::Vec2(1096, 481)));
    EXPECT_TRUE(child("offset")->getPosition().equals(engine::Vec2(-120, 383.25f)));
    EXPECT_EQ(child("fixed")->getPosition(), engine::Vec2(10, 20));
    // 100 x 50 made to cover 1136 x 511: the larger ratio.
    EXPECT_FLOAT_EQ(child("fill")->getScaleX(), 11.36f);
    // The ratios are 1136 / 100 = 11.36 and 511 / 50 = 10.22; the larger serves both axes.
    EXPECT_FLOAT_EQ(child("fill")->getScaleY(), 11.36f);
    // The anchors themselves are hidden and draw nothing.
    ASSERT_NE(ScreenAnchor::of(*child("centre")), nullptr);
    EXPECT_FALSE(ScreenAnchor::of(*child("centre"))->isVisible());
    // A position in plain pixels gets no anchor, which is why fit left this node at (10, 20).
    EXPECT_EQ(ScreenAnchor::of(*child("fixed")), nullptr);
}

TEST_F(ScreenLayoutTest, NothingMovesWhenTheDesignSizeIsTheOneTheSceneWasMadeFor)
{
    IntrusivePtr<engine::Scene> scene = sceneWith(R"(<node type="node">
        <children><node type="node" name="centre" pos="frame:0.5x0.5"/></children>
    </node>)");
    ASSERT_TRUE(node);
    // A position that no description would give. If fit laid the scene out again, the node would
    // jump back to the middle, (512, 384).
    child("centre")->setPosition(1, 2);
    ScreenLayout::fit(*scene);
    EXPECT_EQ(child("centre")->getPosition(), engine::Vec2(1, 2));
}

TEST_F(ScreenLayoutTest, AFixedPositionSetLaterIsNoLongerScreenRelative)
{
    IntrusivePtr<engine::Scene> scene = sceneWith(R"(<node type="node" name="moved" pos="frame:0.5x0.5"/>)");
    ASSERT_TRUE(node);
    // Passing a value that is not relative to the screen drops the anchor made at load time. With
    // the anchor still there, fit would move the node to (568, 255.5).
    ScreenAnchor::keepPosition(*node, "30x40");
    node->setPosition(30, 40);
    designSize(1136, 511);
    ScreenLayout::fit(*scene);
    EXPECT_EQ(node->getPosition(), engine::Vec2(30, 40));
}

TEST_F(ScreenLayoutTest, ASmartSceneMadeForAnotherSizeLaysItselfOutWhenItEnters)
{
    node = loadText(R"(<layer type="layerext">
        <children><node type="node" name="centre" pos="frame:0.5x0.5"/></children>
    </layer>)");
    // SmartScene::create takes a Layer, so the loaded type is checked before it is used.
    auto* layer = dynamic_cast<engine::Layer*>(node.ptr());
    ASSERT_NE(layer, nullptr);
    IntrusivePtr<SmartScene> scene = SmartScene::create(layer);
    ASSERT_TRUE(scene);
    // The design size changes while the scene is not on screen (as one lower in the stack).
    designSize(1200, 540);
    // Nothing here calls ScreenLayout::fit: the scene itself has to notice on entering that it was
    // made for 1024 x 768. The centre then lies at 1200 / 2 and 540 / 2.
    engine::Director::getInstance()->runWithScene(scene.ptr());
    step();
    EXPECT_EQ(scene->getContentSize(), engine::Size(1200, 540));
    EXPECT_EQ(layer->getContentSize(), engine::Size(1200, 540));
    EXPECT_TRUE(child("centre")->getPosition().equals(engine::Vec2(600, 270)));
}

}  // namespace
}  // namespace td::test
