/*
 * Checks that one XML attribute, or one property set by name or id, reaches the right node state,
 * or is turned down with the expected return value and log line. A Row joins a node kind, an
 * attribute, its value and a check; PropertyTable writes the images, texts and macro the rows use,
 * builds the node with make, applies the attribute through xmlLoader::load and hands the node to
 * the check. The Properties tests further down call xmlLoader::setProperty directly, so they can
 * also look at its result. There, a true result does not mean that the node changed: a missing
 * shader or image also gives true.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/label/Label.h"
#include "engine/menu/MenuItem.h"
#include "engine/node/Layer.h"
#include "engine/render/GLProgram.h"
#include "engine/sprite/ProgressTimer.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/texture/Texture2D.h"
#include "engine/ui/Slider.h"
#include "ml/Conversions.h"
#include "ml/ImageManager.h"
#include "ml/LayerBlur.h"
#include "ml/MenuItem.h"
#include "ml/ObjectFactory.h"
#include "ml/ScrollMenu.h"
#include "ml/Slider.h"
#include "ml/Text.h"
#include "ml/loadxml/xmlLoader.h"
#include "ml/loadxml/xmlProperties.h"
#include "tests/ml_loadxml/LoaderTest.h"

namespace td::test
{
namespace
{

using engine::Node;

// Joins an engine layer with LayerBlur, so that the useblur row has a node which the loader can
// treat as a blurring layer.
class BlurLayer : public engine::Layer, public LayerBlur
{
public:
    TD_DECLARE_CREATE(BlurLayer)
    BlurLayer() = default;

protected:
    // Stays false whatever the attribute says; the useblur row reads the stored flag through
    // getIsUseBlur instead.
    bool isBlurActive() override { return false; }
    void visitContent(engine::NodeVisitor&) override {}
};

// One case of the table. The strings are plain pointers, so they must outlive the tests; the
// literals in kRows do.
struct Row
{
    // Key for PropertyTable::make: either one of the short names handled there or a type name
    // known to the factory.
    const char* kind;
    // Name of the attribute as a description writes it; it also becomes part of the name of the
    // tested node.
    const char* attribute;
    const char* value;
    // Runs after the attribute has been applied. It may set further properties first when the
    // attribute alone leaves nothing to look at.
    std::function<void(Node*)> check;
};

// GoogleTest finds this operator by the namespace of Row and prints a failing case with it, for
// example as: sprite strech="4x6:min". Without it the report would show the raw bytes of the row.
std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << row.kind << " " << row.attribute << "=\"" << row.value << "\"";
}

// Casts the node to the class that the row's kind must build.
template <class T>
T* as(Node* node)
{
    T* typed = dynamic_cast<T*>(node);
    // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
    // function that returns a pointer. A mismatch is recorded, and null goes back to the caller.
    EXPECT_NE(typed, nullptr);
    return typed;
}

// Two blend functions are the same when both the source and the destination factor match.
bool sameBlend(const engine::BlendFunc& a, const engine::BlendFunc& b)
{
    return a.src == b.src && a.dst == b.dst;
}

class PropertyTable : public LoaderTest, public ::testing::WithParamInterface<Row>
{
protected:
    // The base fixture is set up before anything is written or loaded. The two images have
    // different sizes on purpose of the checks: 8 x 4 for the plain file and 6 x 6 for the frame
    // in the sheet, so a content size tells which one a node shows.
    void SetUp() override
    {
        LoaderTest::SetUp();
        writePng("img.png", 8, 4);
        writePng("sheet.png", 16, 8);
        // A sheet with a single unrotated frame, f.png, covering the 6 x 6 corner of the 16 x 8
        // texture. With no offset and a source size equal to the frame, a node showing it measures
        // exactly 6 x 6.
        write("sheet.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
              "<key>f.png</key><dict><key>frame</key><string>{{0,0},{6,6}}</string><key>offset</key>"
              "<string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>{6,6}</string>"
              "</dict></dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
              "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>");
        // The plist names sheet.png as its texture, so both files are written before this call.
        // The second argument is the prefix under which rows ask for the frame: "ui::f.png".
        ImageManager::shared().load_plist("sheet.plist", "ui");
        writeLanguage();
        // Gives the text rows two steps to go through: "##title##" expands to "greeting", and that
        // key is shown as "Hello!".
        xmlLoader::macros::set("title", "greeting");
    }

    // Builds the node of a row. The kinds "item", "label" and "engineslider" are made directly as
    // plain engine classes, which keeps them apart from "menuitem", "text" and "slider", whose
    // checks expect the ml classes.
    IntrusivePtr<Node> make(const std::string& kind)
    {
        if (kind == "item")
            return IntrusivePtr<Node>(engine::MenuItem::create());
        if (kind == "text")
            return Text::create();
        if (kind == "label")
            return IntrusivePtr<Node>(engine::Label::create());
        if (kind == "engineslider")
            return IntrusivePtr<Node>(engine::Slider::create());
        if (kind == "blurlayer")
            return BlurLayer::create();
        // The short name of the table differs from the factory key here; the kinds not listed
        // above are passed on unchanged.
        if (kind == "progress")
            return Factory::shared().build<Node>("progresstimer");
        return Factory::shared().build<Node>(kind);
    }
};

// Runs one row through the same path as an element of a description file: a document with one
// element and one attribute, loaded into a node that already exists.
TEST_P(PropertyTable, AttributeSetsTheNodeState)
{
    const Row& row = GetParam();
    IntrusivePtr<Node> node = make(row.kind);
    ASSERT_TRUE(node);
    // Reports about attributes are made once per node name, so a name built from the attribute
    // keeps one row from using up the report of a row for another attribute.
    node->setName(std::string("probe_") + row.attribute);
    pugi::xml_document doc;
    // The element stays owned by doc, which therefore has to live until load has returned.
    pugi::xml_node element = doc.append_child("node");
    element.append_attribute(row.attribute) = row.value;
    LogCapture log;
    xmlLoader::load(node, element);
    row.check(node);
    // Rows with an empty check, such as enabled or percent on a plain node, rest on this line
    // alone: the attribute must pass without a report. The message after the macro is evaluated on
    // failure only, when the log holds at least the line that was found, so front() has something
    // to return.
    EXPECT_FALSE(log.contains("not dispathed")) << log.lines().front();
}

const std::vector<Row> kRows = {
    {"node", "pos", "10x20", [](Node* n) { EXPECT_EQ(n->getPosition(), engine::Vec2(10, 20)); }},
    {"node", "pos", "right:-100x50", [](Node* n) { EXPECT_EQ(n->getPosition(), engine::Vec2(924, 50)); }},
    {"node", "x", "5", [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 5); }},
    {"node", "y", "6", [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionY(), 6); }},
    {"node", "scale", "0.5x0.25",
     [](Node* n)
     {
         EXPECT_FLOAT_EQ(n->getScaleX(), 0.5f);
         EXPECT_FLOAT_EQ(n->getScaleY(), 0.25f);
     }},
    {"node", "scale", "0.5",
     [](Node* n)
     {
         // A scale needs both numbers. A single "0.5" is not spread over the two axes but leaves
         // both at 0.
         EXPECT_FLOAT_EQ(n->getScaleX(), 0);
         EXPECT_FLOAT_EQ(n->getScaleY(), 0);
     }},
    {"node", "rotation", "30", [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 30); }},
    {"node", "size", "30x40", [](Node* n) { EXPECT_EQ(n->getContentSize(), engine::Size(30, 40)); }},
    {"node", "visible", "no", [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
    {"node", "z", "3", [](Node* n) { EXPECT_EQ(n->getLocalZOrder(), 3); }},
    {"node", "globalzorder", "4", [](Node* n) { EXPECT_FLOAT_EQ(n->getGlobalZOrder(), 4); }},
    {"node", "center", "0x1", [](Node* n) { EXPECT_EQ(n->getAnchorPoint(), engine::Vec2(0, 1)); }},
    {"node", "tag", "12", [](Node* n) { EXPECT_EQ(n->getTag(), 12); }},
    {"node", "cascadecolor", "yes", [](Node* n) { EXPECT_TRUE(n->isCascadeColorEnabled()); }},
    {"node", "cascadeopacity", "yes", [](Node* n) { EXPECT_TRUE(n->isCascadeOpacityEnabled()); }},
    {"node", "name", "renamed", [](Node* n) { EXPECT_EQ(n->getName(), "renamed"); }},
    {"node", "opacity", "128", [](Node* n) { EXPECT_EQ(n->getOpacity(), 128); }},
    {"node", "opacity", "300", [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
    {"node", "color", "ff8000", [](Node* n) { EXPECT_EQ(n->getColor(), engine::Color3B(255, 128, 0)); }},
    {"node", "type", "sprite", [](Node* n) { EXPECT_EQ(dynamic_cast<engine::Sprite*>(n), nullptr); }},
    {"node", "image", "img.png", [](Node* n) { EXPECT_EQ(n->getContentSize(), engine::Size()); }},
    {"node", "enabled", "no", [](Node*) {}},
    {"node", "percent", "50", [](Node*) {}},
    {"sprite", "image", "img.png",
     [](Node* n)
     {
         // The sprite takes its content size from the file, which SetUp wrote as 8 x 4.
         EXPECT_NE(as<engine::Sprite>(n)->getTexture(), nullptr);
         EXPECT_EQ(n->getContentSize(), engine::Size(8, 4));
     }},
    {"sprite", "image", "ui::f.png",
     [](Node* n)
     {
         // A name with a prefix is looked up among the loaded sheets. The size must be that of the
         // frame, 6 x 6, and not the 16 x 8 of the whole texture.
         EXPECT_TRUE(
             as<engine::Sprite>(n)->isFrameDisplayed(ImageManager::shared().spriteFrame("ui::f.png")));
         EXPECT_EQ(n->getContentSize(), engine::Size(6, 6));
     }},
    {"sprite", "strech", "4x6:min",
     [](Node* n)
     {
         // When the row's attribute was loaded the sprite had no image to measure, so the image is
         // set now and the stretch applied once more.
         xmlLoader::setProperty(n, "image", "img.png");
         xmlLoader::setProperty(n, "strech", "4x6:min");
         // Fitting 8 x 4 into 4 x 6 gives the ratios 4 / 8 = 0.5 and 6 / 4 = 1.5. The mode "min"
         // takes the smaller one for both axes, which keeps the proportions.
         EXPECT_FLOAT_EQ(n->getScaleX(), 0.5f);
         EXPECT_FLOAT_EQ(n->getScaleY(), 0.5f);
     }},
    {"sprite", "blending", "additive",
     [](Node* n)
     { EXPECT_TRUE(sameBlend(as<engine::Sprite>(n)->getBlendFunc(), strToBlendFunc("additive"))); }},
    {"sprite", "shaderprogram", "grayscale",
     [](Node* n) {
         // The word "grayscale" selects a program of the engine, so comparing the program's name
         // is enough.
         EXPECT_EQ(as<engine::Sprite>(n)->getGLProgram()->getName(),
                   engine::GLProgram::SHADER_NAME_GRAYSCALE);
     }},
    {"progress", "image", "ui::f.png",
     [](Node* n)
     {
         // ASSERT inside a row leaves the lambda only; the test body goes on with its log check.
         ASSERT_NE(as<engine::ProgressTimer>(n)->getSprite(), nullptr);
         EXPECT_EQ(n->getContentSize(), engine::Size(6, 6));
     }},
    {"progress", "progresstype", "bar",
     [](Node* n) { EXPECT_EQ(as<engine::ProgressTimer>(n)->getType(), engine::ProgressTimer::Type::BAR); }},
    {"progress", "progresstype", "radial",
     [](Node* n)
     { EXPECT_EQ(as<engine::ProgressTimer>(n)->getType(), engine::ProgressTimer::Type::RADIAL); }},
    {"progress", "percent", "40",
     [](Node* n) { EXPECT_FLOAT_EQ(as<engine::ProgressTimer>(n)->getPercentage(), 40); }},
    {"progress", "midpoint", "0x1",
     [](Node* n) { EXPECT_EQ(as<engine::ProgressTimer>(n)->getMidpoint(), engine::Vec2(0, 1)); }},
    {"progress", "barchangerate", "1x0",
     [](Node* n) { EXPECT_EQ(as<engine::ProgressTimer>(n)->getBarChangeRate(), engine::Vec2(1, 0)); }},
    {"progress", "blending", "additive",
     [](Node* n)
     {
         // The blending is read from the sprite inside the timer, which needs an image. Loading
         // the row came before any image, so both are set here in that order.
         xmlLoader::setProperty(n, "image", "img.png");
         xmlLoader::setProperty(n, "blending", "additive");
         auto* sprite = as<engine::ProgressTimer>(n)->getSprite();
         EXPECT_TRUE(sameBlend(sprite->getBlendFunc(), strToBlendFunc("additive")));
     }},
    {"label", "textalign", "right",
     [](Node* n)
     { EXPECT_EQ(as<engine::Label>(n)->getHorizontalAlignment(), engine::TextHAlignment::RIGHT); }},
    {"label", "textalign", "center",
     [](Node* n)
     { EXPECT_EQ(as<engine::Label>(n)->getHorizontalAlignment(), engine::TextHAlignment::CENTER); }},
    {"label", "textalign", "middle",
     [](Node* n)
     { EXPECT_EQ(as<engine::Label>(n)->getHorizontalAlignment(), engine::TextHAlignment::LEFT); }},
    {"label", "enableshadow", "color:FF000080,offset:3x-4,blurradius:2",
     [](Node* n)
     {
         // Options are "key:value" pairs split by commas. The colour is written as RRGGBBAA, so
         // FF000080 is red with alpha 0x80 = 128, and the offset accepts a negative part: "3x-4"
         // is (3, -4).
         const auto& effects = as<engine::Label>(n)->getEffects();
         EXPECT_TRUE(effects.shadow);
         EXPECT_EQ(effects.shadowColor, engine::Color4B(255, 0, 0, 128));
         EXPECT_EQ(effects.shadowOffset, engine::Size(3, -4));
         EXPECT_EQ(effects.shadowBlurRadius, 2);
     }},
    {"label", "enableshadow", "",
     [](Node* n)
     {
         // Here the label must fall back to an opaque black shadow at (2, -2).
         const auto& effects = as<engine::Label>(n)->getEffects();
         EXPECT_TRUE(effects.shadow);
         EXPECT_EQ(effects.shadowColor, engine::Color4B(0, 0, 0, 255));
         EXPECT_EQ(effects.shadowOffset, engine::Size(2, -2));
     }},
    {"label", "disableshadow", "",
     [](Node* n)
     {
         // The shadow is switched on first. On a fresh label the check could pass even if
         // disableshadow did nothing.
         xmlLoader::setProperty(n, "enableshadow", "");
         xmlLoader::setProperty(n, "disableshadow", "");
         EXPECT_FALSE(as<engine::Label>(n)->getEffects().shadow);
     }},
    {"label", "enableoutline", "color:00FF00FF,width:3",
     [](Node* n)
     {
         // Same notation as for the shadow, with "width" for the thickness: 00FF00FF is opaque
         // green.
         const auto& effects = as<engine::Label>(n)->getEffects();
         EXPECT_TRUE(effects.outline);
         EXPECT_EQ(effects.outlineColor, engine::Color4B(0, 255, 0, 255));
         EXPECT_EQ(effects.outlineSize, 3);
     }},
    {"label", "disableoutline", "",
     [](Node* n)
     {
         // As with the shadow, there has to be an outline before its removal proves something.
         xmlLoader::setProperty(n, "enableoutline", "");
         xmlLoader::setProperty(n, "disableoutline", "");
         EXPECT_FALSE(as<engine::Label>(n)->getEffects().outline);
     }},
    {"label", "enableglow", "0000FFFF",
     [](Node* n)
     {
         // The glow takes a bare colour, without the "color:" key that shadow and outline use.
         const auto& effects = as<engine::Label>(n)->getEffects();
         EXPECT_TRUE(effects.glow);
         EXPECT_EQ(effects.glowColor, engine::Color4B(0, 0, 255, 255));
     }},
    {"label", "disableglow", "",
     [](Node* n)
     {
         // A glow is set up first, with an explicit colour, so that there is something to take
         // away.
         xmlLoader::setProperty(n, "enableglow", "0000FFFF");
         xmlLoader::setProperty(n, "disableglow", "");
         EXPECT_FALSE(as<engine::Label>(n)->getEffects().glow);
     }},
    {"text", "text", "plain words",
     [](Node* n)
     {
         // Text that contains no macro and is no language key comes through unchanged, both as
         // shown and as source.
         EXPECT_EQ(as<Text>(n)->getString(), "plain words");
         EXPECT_EQ(as<Text>(n)->getSourceString(), "plain words");
     }},
    {"text", "text", "##title##",
     [](Node* n)
     {
         // The shown string is the final text, while the source string keeps the markup exactly as
         // it was written.
         EXPECT_EQ(as<Text>(n)->getString(), "Hello!");
         EXPECT_EQ(as<Text>(n)->getSourceString(), "##title##");
     }},
    {"label", "text", "greeting", [](Node* n) { EXPECT_EQ(as<engine::Label>(n)->getString(), "Hello!"); }},
    {"text", "textwidth", "200",
     [](Node* n)
     {
         // The width is meant in the units of the parent, so it is divided by the node's own
         // scale: 200 / 0.5 = 400. The row was loaded at scale 1, hence the second call after the
         // scale has changed.
         n->setScale(0.5f, 0.5f);
         xmlLoader::setProperty(n, "textwidth", "200");
         EXPECT_FLOAT_EQ(as<Text>(n)->getMaxLineWidth(), 400);
     }},
    {"text", "font", TD_RESOURCES "/fonts/helvetica.fnt",
     [](Node* n)
     {
         // The one attribute "font" covers three kinds of font, told apart by the value: a .fnt
         // file gives a bitmap font, a .ttf file a TrueType font, and a bare name such as "Arial"
         // a system font.
         EXPECT_EQ(as<Text>(n)->getFontKind(), engine::Label::FontKind::BITMAP);
         EXPECT_NE(as<Text>(n)->getBMFontFilePath().find("helvetica.fnt"), std::string::npos);
     }},
    {"text", "font", "Arial", [](Node* n) { EXPECT_EQ(as<Text>(n)->getSystemFontName(), "Arial"); }},
    {"text", "font", "fonts/face.ttf",
     [](Node* n) { EXPECT_EQ(as<Text>(n)->getTTFFontName(), "fonts/face.ttf"); }},
    {"text", "fontttf", "fonts/face.ttf",
     [](Node* n) { EXPECT_EQ(as<Text>(n)->getTTFFontName(), "fonts/face.ttf"); }},
    {"text", "fontsize", "30", [](Node* n) { EXPECT_EQ(as<Text>(n)->getFontSize(), 30u); }},
    {"text", "strech", "100x20:min",
     [](Node* n) { EXPECT_EQ(as<Text>(n)->getStretch().mode, Strech::Mode::min); }},
    {"text", "textalign", "right",
     [](Node* n) { EXPECT_EQ(as<Text>(n)->getHorizontalAlignment(), engine::TextHAlignment::RIGHT); }},
    {"menuitem", "imageN", "ui::f.png",
     [](Node* n)
     {
         // The item keeps the image name as written, next to the node that shows it.
         EXPECT_EQ(as<mlMenuItem>(n)->getImageNormal(), "ui::f.png");
         ASSERT_NE(as<mlMenuItem>(n)->getNormalImage(), nullptr);
         EXPECT_EQ(as<mlMenuItem>(n)->getNormalImage()->getContentSize(), engine::Size(6, 6));
     }},
    {"menuitem", "imageS", "img.png",
     [](Node* n) { EXPECT_NE(as<mlMenuItem>(n)->getSelectedImage(), nullptr); }},
    {"menuitem", "imageD", "img.png",
     [](Node* n) { EXPECT_NE(as<mlMenuItem>(n)->getDisabledImage(), nullptr); }},
    {"menuitem", "text", "##title##",
     [](Node* n)
     {
         // The row's text was applied to an item without an image; here it is applied again with
         // one. Unlike Text::getSourceString, getText of the item gives the finished text and not
         // the macro.
         xmlLoader::setProperty(n, "imageN", "img.png");
         xmlLoader::setProperty(n, "text", "##title##");
         EXPECT_EQ(as<mlMenuItem>(n)->getText(), "Hello!");
         ASSERT_NE(as<mlMenuItem>(n)->getLabelNormal(), nullptr);
         EXPECT_EQ(as<mlMenuItem>(n)->getLabelNormal()->getString(), "Hello!");
     }},
    {"menuitem", "font", TD_RESOURCES "/fonts/helvetica.fnt",
     [](Node* n)
     {
         // The font arrived with the load, before the item had an image or a text. The label made
         // afterwards must still pick it up, so the order of attributes in a description does not
         // matter here.
         xmlLoader::setProperty(n, "imageN", "img.png");
         xmlLoader::setProperty(n, "text", "x");
         ASSERT_NE(as<mlMenuItem>(n)->getLabelNormal(), nullptr);
         EXPECT_EQ(as<mlMenuItem>(n)->getLabelNormal()->getFontKind(), engine::Label::FontKind::BITMAP);
     }},
    {"menuitem", "fontttf", "fonts/face.ttf",
     [](Node* n)
     {
         // Sets the size before the face, so the checks also show that changing the face keeps the
         // 20 set earlier.
         xmlLoader::setProperty(n, "imageN", "img.png");
         xmlLoader::setProperty(n, "text", "x");
         xmlLoader::setProperty(n, "fontsize", "20");
         xmlLoader::setProperty(n, "fontttf", "fonts/face.ttf");
         ASSERT_NE(as<mlMenuItem>(n)->getLabelNormal(), nullptr);
         EXPECT_EQ(as<mlMenuItem>(n)->getLabelNormal()->getTTFFontName(), "fonts/face.ttf");
         EXPECT_EQ(as<mlMenuItem>(n)->getLabelNormal()->getFontSize(), 20u);
     }},
    {"menuitem", "sound", "audio/click.mp3",
     [](Node* n) { EXPECT_EQ(as<mlMenuItem>(n)->getSound(), "audio/click.mp3"); }},
    {"menuitem", "scale_effect", "no",
     [](Node* n)
     {
         // With the effect off, selecting the item must not start the action that carries the
         // scale tag on the normal image.
         xmlLoader::setProperty(n, "imageN", "img.png");
         as<mlMenuItem>(n)->selected();
         EXPECT_EQ(as<mlMenuItem>(n)->getNormalImage()->getActionByTag(mlMenuItem::kScaleActionTag), nullptr);
     }},
    {"menuitem", "scale_effect", "yes",
     [](Node* n)
     {
         // The counterpart of the row above: the same steps with the effect on must leave the
         // tagged action running.
         xmlLoader::setProperty(n, "imageN", "img.png");
         as<mlMenuItem>(n)->selected();
         EXPECT_NE(as<mlMenuItem>(n)->getNormalImage()->getActionByTag(mlMenuItem::kScaleActionTag), nullptr);
     }},
    {"menuitem", "enabled", "no", [](Node* n) { EXPECT_FALSE(as<mlMenuItem>(n)->isEnabled()); }},
    {"slider", "image", "img.png",
     [](Node* n)
     {
         // The bar is what gives the slider its size, here the 8 x 4 of the image file.
         ASSERT_NE(as<mlSlider>(n)->getBarRenderer(), nullptr);
         EXPECT_EQ(n->getContentSize(), engine::Size(8, 4));
     }},
    {"slider", "progressimage", "ui::f.png",
     [](Node* n) { EXPECT_NE(as<mlSlider>(n)->getProgressBarRenderer(), nullptr); }},
    {"slider", "imageN", "ui::f.png", [](Node* n) { EXPECT_NE(as<mlSlider>(n)->getShownBall(), nullptr); }},
    {"slider", "imageD", "img.png",
     [](Node* n)
     {
         // The ball for the disabled state is shown only while the slider is disabled, so it is
         // disabled before the shown ball is measured.
         as<mlSlider>(n)->setEnabled(false);
         ASSERT_NE(as<mlSlider>(n)->getShownBall(), nullptr);
         EXPECT_EQ(as<mlSlider>(n)->getShownBall()->getContentSize(), engine::Size(8, 4));
     }},
    {"slider", "percent", "55.5", [](Node* n) { EXPECT_FLOAT_EQ(as<mlSlider>(n)->getProgress(), 0.55f); }},
    {"scrollmenu", "cols", "3", [](Node* n) { EXPECT_EQ(as<ScrollMenu>(n)->getAlignedColums(), 3); }},
    {"scrollmenu", "alignstartpos", "50x400",
     [](Node* n) { EXPECT_EQ(as<ScrollMenu>(n)->getAlignedStartPosition(), engine::Vec2(50, 400)); }},
    {"scrollmenu", "gridsize", "100x-100",
     [](Node* n) { EXPECT_EQ(as<ScrollMenu>(n)->getGrisSize(), engine::Size(100, -100)); }},
    {"scrollmenu", "scissorrect", "10x20,300x200",
     [](Node* n) { EXPECT_EQ(as<ScrollMenu>(n)->getScissorRect(), engine::Rect(10, 20, 300, 200)); }},
    {"scrollmenu", "scissorenabled", "yes",
     [](Node* n) { EXPECT_TRUE(as<ScrollMenu>(n)->isScissorEnabled()); }},
    {"scrollmenu", "scrollenabled", "yes",
     [](Node* n) { EXPECT_TRUE(as<ScrollMenu>(n)->isScrollEnabled()); }},
    {"scrollmenu", "allowscrollbyx", "no",
     [](Node* n) { EXPECT_FALSE(as<ScrollMenu>(n)->getAllowScrollByX()); }},
    {"scrollmenu", "allowscrollbyy", "no",
     [](Node* n) { EXPECT_FALSE(as<ScrollMenu>(n)->getAllowScrollByY()); }},
    {"scrollmenu", "mousescrollenabled", "yes",
     [](Node* n) { EXPECT_TRUE(as<ScrollMenu>(n)->isMouseScrollEnabled()); }},
    {"scrollmenu", "mousescrollspeed", "20",
     [](Node* n) { EXPECT_FLOAT_EQ(as<ScrollMenu>(n)->getMouseScrollSpeed(), 20); }},
    {"item", "enabled", "no", [](Node* n) { EXPECT_FALSE(as<engine::MenuItem>(n)->isEnabled()); }},
    {"engineslider", "enabled", "no", [](Node* n) { EXPECT_FALSE(as<engine::Slider>(n)->isEnabled()); }},
    {"engineslider", "percent", "55.7", [](Node* n) { EXPECT_EQ(as<engine::Slider>(n)->getPercent(), 55); }},
    {"blurlayer", "useblur", "yes", [](Node* n) { EXPECT_TRUE(as<LayerBlur>(n)->getIsUseBlur()); }},
};

// Makes one test per row, numbered by its place in kRows. Inserting a row in the middle therefore
// renumbers the tests behind it; the text printed by the operator above identifies a row better
// than its number.
INSTANTIATE_TEST_SUITE_P(Rows, PropertyTable, ::testing::ValuesIn(kRows));

// Separate from PropertyTable so that these tests run once each, without the images, language and
// macro that the table prepares.
class Properties : public LoaderTest
{
};

// Names and ids must translate both ways.
TEST_F(Properties, NamesAndIdsOfTheTable)
{
    EXPECT_EQ(xmlLoader::strToPropertyType("pos"), xmlLoader::kPos);
    // The bare numbers pin the ids themselves: renumbering the constants would still satisfy the
    // line above, but not this one.
    EXPECT_EQ(xmlLoader::strToPropertyType("pos"), 21);
    EXPECT_EQ(xmlLoader::strToPropertyType("shaderprogram"), 81);
    // An unknown name gives 0, which is also the id that the loader's reports print for such an
    // attribute.
    EXPECT_EQ(xmlLoader::strToPropertyType("nonsense"), 0);
    EXPECT_EQ(xmlLoader::propertyTypeToStr(48), "fontsize");
    EXPECT_EQ(xmlLoader::propertyTypeToStr(46), "");
    // Booking adds a property at run time, and the new pair has to be found from either side.
    xmlLoader::bookProperty("speed", 200);
    EXPECT_EQ(xmlLoader::strToPropertyType("speed"), 200);
    EXPECT_EQ(xmlLoader::propertyTypeToStr(200), "speed");
}

// Uses the overload that takes an id in place of a name. The macro is replaced before the value is
// read as a number: "##left##" becomes "7" and then x = 7.
TEST_F(Properties, ValueIsMacroExpanded)
{
    xmlLoader::macros::set("left", "7");
    auto node = engine::Node::create();
    EXPECT_TRUE(xmlLoader::setProperty(node, xmlLoader::kX, "##left##"));
    EXPECT_FLOAT_EQ(node->getPositionX(), 7);
}

// A known property on the wrong kind of node is refused at every call, but the same complaint is
// logged a single time.
TEST_F(Properties, PropertyForAnotherKindIsReportedOnce)
{
    LogCapture log;
    auto node = engine::Node::create();
    node->setName("plain_for_kinds");
    EXPECT_FALSE(xmlLoader::setProperty(node, "blending", "additive"));
    EXPECT_FALSE(xmlLoader::setProperty(node, "blending", "additive"));
    EXPECT_FALSE(xmlLoader::setProperty(node, "textalign", "right"));
    EXPECT_FALSE(xmlLoader::setProperty(node, "callback", "close"));
    // Two refused calls for blending leave one line. When several kinds would accept the property,
    // the line lists them all.
    EXPECT_EQ(
        log.count("property [blending] is for a node of kind [sprite || progress]; node [plain_for_kinds]"),
        1u);
    EXPECT_TRUE(log.contains("property [textalign] is for a node of kind [text]"));
    EXPECT_TRUE(log.contains("property [callback] is for a node of kind [menuitem || slider]"));
}

// Properties that pass without a log line although the node does not change. The result still
// differs between them.
TEST_F(Properties, SilentNoOps)
{
    LogCapture log;
    auto node = engine::Node::create();
    // "template" and "type" steer how a node is built; on a finished node they count as handled.
    EXPECT_TRUE(xmlLoader::setProperty(node, "template", "x.xml"));
    EXPECT_TRUE(xmlLoader::setProperty(node, "type", "sprite"));
    // A plain node has no such state, so these two return false, yet unlike blending or textalign
    // they are not reported.
    EXPECT_FALSE(xmlLoader::setProperty(node, "enabled", "no"));
    EXPECT_FALSE(xmlLoader::setProperty(node, "progresstype", "bar"));
    EXPECT_TRUE(log.lines().empty());
}

// The result is true because the property suits a sprite. The failure shows in the log only, and
// the sprite goes on without a program of its own.
TEST_F(Properties, UnknownShaderLeavesTheProgram)
{
    LogCapture log;
    auto sprite = engine::Sprite::create();
    EXPECT_TRUE(xmlLoader::setProperty(sprite, "shaderprogram", "shaders/none"));
    EXPECT_FALSE(sprite->hasOwnGLProgram());
    EXPECT_TRUE(log.contains("cannot create GL shader program by name or path: [shaders/none]"));
}

// The value is a path without extension: the loader finds the .vsh and .fsh files beside each
// other, and the program is named after that path.
TEST_F(Properties, CustomShaderComesFromItsFiles)
{
    write("shaders/tint.vsh", "void main() {}");
    write("shaders/tint.fsh", "void main() {}");
    auto sprite = engine::Sprite::create();
    EXPECT_TRUE(xmlLoader::setProperty(sprite, "shaderprogram", "shaders/tint"));
    ASSERT_TRUE(sprite->hasOwnGLProgram());
    EXPECT_EQ(sprite->getGLProgram()->getName(), "shaders/tint");
}

// A missing image leaves the timer without a sprite, and the report names both the image and the
// node. As with the shader, setProperty still returns true.
TEST_F(Properties, ProgressBarWithoutItsImageStaysAsItWas)
{
    LogCapture log;
    auto progress = Factory::shared().build<Node>("progresstimer");
    ASSERT_TRUE(progress);
    progress->setName("bar_without_image");
    EXPECT_TRUE(xmlLoader::setProperty(progress, "image", "missing.png"));
    // The factory hands back a plain Node pointer here; the cast relies on the key "progresstimer"
    // building a ProgressTimer.
    EXPECT_EQ(static_cast<engine::ProgressTimer*>(progress.ptr())->getSprite(), nullptr);
    EXPECT_TRUE(log.contains("no image [missing.png] for node [bar_without_image]"));
}

}  // namespace
}  // namespace td::test
