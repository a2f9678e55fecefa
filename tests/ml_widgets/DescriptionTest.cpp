/*
 * Loads one screen from an XML description and checks that the widgets it yields are wired
 * together, not just created. The loader turns the text into a node tree, the scene takes the
 * root, and the test finds widgets by path from that root. A tap then travels from the input
 * through the menu to the button, whose callback runs the screen's own event list and leaves an
 * entry in the journal.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ml/LayerExt.h"
#include "ml/MenuItem.h"
#include "ml/NodeHelpers.h"
#include "ml/Slider.h"
#include "ml/Text.h"
#include "ml/loadxml/xmlLoader.h"
#include "tests/ml_widgets/WidgetTest.h"

namespace td::test
{
namespace
{

using engine::Vec2;

// A screen whose button raises the screen's own list "clicked", with a caption and a wrapped label.
const char* const kScreen = R"(<screen type="layerext">
  <events><e name="clicked"><testjournal name="clicked"/></e></events>
  <children>
    <node type="menu" name="menu" pos="0x0">
      <children>
        <node type="menuitem" name="play" pos="200x100" imageN="images/button.png" imageS="images/pressed.png"
              font="fonts/tiny.fnt" text="play" callback="runevent:clicked" sound=""/>
      </children>
    </node>
    <node type="label" name="title" font="fonts/tiny.fnt" text="play" textwidth="100" scale="0.5x0.5"/>
    <node type="slider" name="volume" image="images/wide.png" imageN="images/button.png"/>
  </children>
</screen>)";

using DescriptionTest = WidgetTest;

TEST_F(DescriptionTest, AScreenDescriptionBuildsWorkingWidgets)
{
    IntrusivePtr<engine::Node> screen = xmlLoader::load_node(xml(kScreen));
    ASSERT_TRUE(screen);
    scene()->addChild(screen);

    auto* item = getNodeByPath<mlMenuItem>(screen, "menu/play");
    ASSERT_NE(item, nullptr);
    // The caption is a child named "text" of the image named "normal", so it can be reached by
    // path as well as by getter.
    EXPECT_EQ(getNodeByPath(item, "normal/text"), item->getLabelNormal());
    EXPECT_EQ(item->getLabelSelected()->getString(), "Play");
    input().tap(Vec2(200, 100));
    EXPECT_EQ(journal(), std::vector<std::string>{"event:clicked"});
    // The empty sound attribute in the description silences the click.
    EXPECT_EQ(plays(), 0u);

    auto* title = getNodeByPath<Text>(screen, "title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Play");
    EXPECT_EQ(title->getSourceString(), "play");
    // The width of 100 is meant in the parent's units, so at scale 0.5 the label itself wraps at
    // 100 / 0.5 = 200.
    EXPECT_FLOAT_EQ(title->getMaxLineWidth(), 200.f);

    auto* volume = getNodeByPath<mlSlider>(screen, "volume");
    ASSERT_NE(volume, nullptr);
    // The slider takes its size from the 200 x 60 bar image, not from the knob.
    EXPECT_EQ(volume->getContentSize(), engine::Size(200, 60));
}

}  // namespace
}  // namespace td::test
