/*
 * Checks how a button builds its images and captions and how it reacts to being pressed, enabled
 * and activated. Most tests create an item directly and call its methods without a menu or a tap;
 * the scene is needed only where scaling actions have to advance with the frames. Each image is a
 * child of the item and carries its own caption label as a child named "text", so a change of
 * image, text or font has to reach up to three labels. Cases with many variants are tables whose
 * rows give the input and the expected result.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/action/EaseIn.h"
#include "engine/label/Label.h"
#include "ml/MenuItem.h"
#include "tests/ml_widgets/WidgetTest.h"

namespace td::test
{
namespace
{

using engine::Node;
using engine::Vec2;

const char* const kNormal = "images/button.png";
const char* const kPressed = "images/pressed.png";
const char* const kOff = "images/off.png";
const char* const kWide = "images/wide.png";

class MenuItemTest : public WidgetTest
{
protected:
    // Collects the caption of each existing image in the order normal, selected, disabled. An
    // image without a caption gives a null entry, while a missing image gives no entry, so the
    // size of the result counts images, not labels.
    static std::vector<Text*> labels(mlMenuItem* item)
    {
        std::vector<Text*> result;
        for (Node* image : {item->getNormalImage(), item->getSelectedImage(), item->getDisabledImage()})
            if (image)
                result.push_back(dynamic_cast<Text*>(image->getChildByName("text")));
        return result;
    }
};

// One way of calling create, with the image names it should end up with. An empty name means that
// the image must not exist.
struct CreateCase
{
    const char* form;
    // Kept as a function because the parameters are made when the tests are registered, before the
    // fixture is set up; the item itself is built inside the test body.
    std::function<IntrusivePtr<mlMenuItem>()> create;
    const char* selected;
    const char* disabled;
};

// GoogleTest prints a parameter through this operator, so a failure names the form instead of
// dumping bytes.
std::ostream& operator<<(std::ostream& out, const CreateCase& c)
{
    return out << c.form;
}

class MenuItemCreate : public MenuItemTest, public ::testing::WithParamInterface<CreateCase>
{
};

// Runs once for each form. The shorter forms fill in what they are not given: with three or five
// arguments the normal image also serves as the disabled one, and with two it serves as the
// selected one and there is no disabled image. An empty name passed explicitly in the six-argument
// form stays empty.
TEST_P(MenuItemCreate, FormsGiveTheirImages)
{
    const CreateCase& c = GetParam();
    IntrusivePtr<mlMenuItem> item = c.create();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getImageNormal(), kNormal);
    EXPECT_EQ(item->getImageSelected(), c.selected);
    EXPECT_EQ(item->getImageDisabled(), c.disabled);
    ASSERT_NE(item->getNormalImage(), nullptr);
    EXPECT_EQ(item->getNormalImage()->getName(), "normal");
    // The first character is the terminator exactly when the expected name is empty, so this line
    // and the next tie the existence of an image to its name.
    EXPECT_EQ(item->getSelectedImage() != nullptr, *c.selected != '\0');
    EXPECT_EQ(item->getDisabledImage() != nullptr, *c.disabled != '\0');
    if (item->getDisabledImage())
    {
        EXPECT_EQ(item->getDisabledImage()->getName(), "disabled");
    }
    EXPECT_EQ(item->getContentSize(), engine::Size(kButtonWidth, kButtonHeight));
    EXPECT_TRUE(item->isCascadeColorEnabled());
    EXPECT_TRUE(item->isCascadeOpacityEnabled());

    // Without a disabled image the normal one stays on show.
    item->setEnabled(false);
    Node* shown = *c.disabled ? item->getDisabledImage() : item->getNormalImage();
    EXPECT_TRUE(shown->isVisible());
    if (*c.disabled)
    {
        EXPECT_FALSE(item->getNormalImage()->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, MenuItemCreate,
    ::testing::Values(
        CreateCase{"six", [] { return mlMenuItem::create(kNormal, kPressed, kOff, "", "", nullptr); },
                   kPressed, kOff},
        CreateCase{"five", [] { return mlMenuItem::create(kNormal, kPressed, "", "", nullptr); }, kPressed,
                   kNormal},
        CreateCase{"three", [] { return mlMenuItem::create(kNormal, kPressed, nullptr); }, kPressed, kNormal},
        CreateCase{"two", [] { return mlMenuItem::create(kNormal, nullptr); }, kNormal, ""},
        CreateCase{"emptydisabled", [] { return mlMenuItem::create(kNormal, kPressed, "", "", "", nullptr); },
                   kPressed, ""}));

TEST_F(MenuItemTest, NothingGivenMeansNoImages)
{
    IntrusivePtr<mlMenuItem> item = mlMenuItem::create();
    EXPECT_EQ(item->getNormalImage(), nullptr);
    EXPECT_EQ(item->getSelectedImage(), nullptr);
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    // The default sound is a macro name, and the getter returns it unexpanded.
    EXPECT_EQ(item->getSound(), "##sound_button##");
    EXPECT_FLOAT_EQ(item->getDelayOnActivate(), 0.f);
}

TEST_F(MenuItemTest, TheSameNameDoesNotRebuildTheImage)
{
    IntrusivePtr<mlMenuItem> item = mlMenuItem::create(kNormal, kPressed, nullptr);
    Node* normal = item->getNormalImage();
    item->setImageNormal(kNormal);
    // The same node must come back, since a rebuild would discard its running actions and make
    // pointers held elsewhere stale.
    EXPECT_EQ(item->getNormalImage(), normal);
    item->setImageNormal(kWide);
    EXPECT_NE(item->getNormalImage(), normal);
}

TEST_F(MenuItemTest, ImagesAreCentredOnTheNormalOne)
{
    IntrusivePtr<mlMenuItem> item = mlMenuItem::create(kWide, kNormal, kOff, "", "", nullptr);
    for (Node* image : {item->getNormalImage(), item->getSelectedImage(), item->getDisabledImage()})
    {
        EXPECT_EQ(image->getAnchorPoint(), Vec2(0.5f, 0.5f));
        // The normal image is 200 x 60, so its middle is (100, 30). The other images use that
        // point too, whatever their own size, and so stay centred when the item switches between
        // them.
        EXPECT_EQ(image->getPosition(), Vec2(100, 30));
        EXPECT_TRUE(image->isCascadeColorEnabled());
        EXPECT_TRUE(image->isCascadeOpacityEnabled());
    }
}

TEST_F(MenuItemTest, ANewImageTakesOverTheChildrenOfTheOldOne)
{
    IntrusivePtr<mlMenuItem> item = mlMenuItem::create(kNormal, kPressed, kFont, "AB", nullptr);
    Text* label = item->getLabelNormal();
    Node* badge = Node::create();
    badge->setName("badge");
    // A child added from outside has to survive the change of image just like the item's own
    // caption.
    item->getNormalImage()->addChild(badge);

    item->setImageNormal(kWide);
    Node* image = item->getNormalImage();
    EXPECT_EQ(image->getName(), "normal");
    EXPECT_EQ(image->getChildByName("badge"), badge);
    // The label is moved to the new image, not created again, so a pointer taken before the change
    // stays good.
    EXPECT_EQ(image->getChildByName("text"), label);
    EXPECT_EQ(item->getLabelNormal(), label);
}

TEST_F(MenuItemTest, ACaptionPutsOneLabelOnEveryImageAndClearingItHidesThem)
{
    IntrusivePtr<mlMenuItem> item = mlMenuItem::create(kNormal, kPressed, kOff, kFont, "play", nullptr);
    std::vector<Text*> shown = labels(item);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown, (std::vector<Text*>{item->getLabelNormal(), item->getLabelSelected(),
                                         item->getLabelDisabled()}));
    for (Text* label : shown)
    {
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->getString(), "Play");
        EXPECT_EQ(label->getFontKind(), engine::Label::FontKind::BITMAP);
        // The middle of a 100 x 40 image.
        EXPECT_EQ(label->getPosition(), Vec2(50, 20));
        // Setting font and text in turn must not leave a second label behind on an image.
        EXPECT_EQ(label->getParent()->getChildrenCount(), 1u);
    }

    item->setText("");
    // An empty caption hides the labels but keeps the same nodes in place, so pointers to them
    // remain usable.
    EXPECT_EQ(labels(item), shown);
    for (Text* label : shown)
        EXPECT_FALSE(label->isVisible());
}

TEST_F(MenuItemTest, AnItemWithoutCaptionShowsNoLabel)
{
    IntrusivePtr<mlMenuItem> plain = mlMenuItem::create(kNormal, kPressed, nullptr);
    // With neither font nor caption, no label is made at all; with a font and an empty caption, as
    // below, the labels exist but are hidden.
    EXPECT_EQ(plain->getLabelNormal(), nullptr);
    EXPECT_EQ(plain->getNormalImage()->getChildrenCount(), 0u);

    IntrusivePtr<mlMenuItem> withFont = mlMenuItem::create(kNormal, kPressed, kFont, "", nullptr);
    for (Text* label : labels(withFont))
        EXPECT_FALSE(label->isVisible());
}

// The button is 100 x 40: its caption box is 80 x 32; tiny letters are 11 wide and 16 high.
TEST_F(MenuItemTest, ACaptionShrinksUniformlyIntoEightyPercentOfItsImage)
{
    struct Case
    {
        const char* caption;
        float scale;
    };
    // Seven letters are 77 wide and fit into 80, so the scale stays 1. Twenty letters are 220 wide
    // and need 80 / 220, about 0.364. The height of 16 is below 32 in these cases, so the width
    // alone decides, and a short caption is not enlarged to fill the box.
    for (const Case& c : {Case{"AB", 1.f}, Case{"AAAAAAA", 1.f}, Case{"AAAAAAAAAAAAAAAAAAAA", 80.f / 220.f}})
    {
        IntrusivePtr<mlMenuItem> item = mlMenuItem::create(kNormal, kPressed, kFont, c.caption, nullptr);
        Text* label = item->getLabelNormal();
        EXPECT_FLOAT_EQ(label->getScaleX(), c.scale) << c.caption;
        EXPECT_FLOAT_EQ(label->getScaleY(), c.scale) << c.caption;
        // The small margin allows for rounding in the product of width and scale.
        EXPECT_LE(label->getContentSize().width * label->getScaleX(), 80.f + 1e-3f) << c.caption;
    }
}

TEST_F(MenuItemTest, ALongerCaptionRefitsAndAShorterOneGrowsBackToOne)
{
    IntrusivePtr<mlMenuItem> item =
        mlMenuItem::create(kNormal, kPressed, kFont, "AAAAAAAAAAAAAAAAAAAA", nullptr);
    // The scale has to be worked out afresh from the new text. If it were only ever reduced, the
    // short caption would keep the 80 / 220 of the long one.
    item->setText("AB");
    EXPECT_FLOAT_EQ(item->getLabelNormal()->getScaleX(), 1.f);
}

// The order of preference is bitmap, then TrueType, then system font. TrueType counts as complete
// only with both a name and a size, and the size comes from the system font size setter, which the
// two kinds share. Where no size is given the system font is used at 12.
TEST_F(MenuItemTest, FontsTakeTheFirstKindThatIsComplete)
{
    using Kind = engine::Label::FontKind;
    struct Case
    {
        const char* name;
        std::function<void(mlMenuItem*)> configure;
        Kind kind;
        // Zero means that the size is not checked, as for the kinds other than SYSTEM.
        float systemSize;
    };
    const std::vector<Case> cases = {
        {"bitmap", [](mlMenuItem* item) { item->setFont(kFont); }, Kind::BITMAP, 0},
        {"bitmap over truetype",
         [](mlMenuItem* item)
         {
             item->setSystemFontSize(20);
             item->setTtfFontName(kTrueTypeFont);
             item->setFont(kFont);
         },
         Kind::BITMAP, 0},
        {"truetype",
         [](mlMenuItem* item)
         {
             item->setSystemFontSize(20);
             item->setTtfFontName(kTrueTypeFont);
         },
         Kind::TRUE_TYPE, 0},
        {"truetype without size", [](mlMenuItem* item) { item->setTtfFontName(kTrueTypeFont); }, Kind::SYSTEM,
         12},
        {"system",
         [](mlMenuItem* item)
         {
             item->setSystemFontName("Verdana");
             item->setSystemFontSize(24);
         },
         Kind::SYSTEM, 24},
        {"system without size", [](mlMenuItem* item) { item->setSystemFontName("Verdana"); }, Kind::SYSTEM,
         12},
    };
    for (const Case& c : cases)
    {
        // The caption is there before any font is chosen, so each configure step has to restyle
        // labels that already exist.
        IntrusivePtr<mlMenuItem> item = mlMenuItem::create(kNormal, kPressed, "", "AB", nullptr);
        c.configure(item);
        Text* label = item->getLabelNormal();
        EXPECT_EQ(label->getFontKind(), c.kind) << c.name;
        if (c.kind == Kind::TRUE_TYPE)
        {
            EXPECT_EQ(label->getTTFFontName(), kTrueTypeFont);
            EXPECT_FLOAT_EQ(label->getTTFConfig().fontSize, 20.f);
        }
        if (c.systemSize > 0)
        {
            EXPECT_FLOAT_EQ(label->getSystemFontSize(), c.systemSize) << c.name;
        }
    }
}

TEST_F(MenuItemTest, AnImageAddedAfterTheCaptionCarriesItToo)
{
    // The empty second name leaves the item without a selected image, and so without a label for
    // it.
    IntrusivePtr<mlMenuItem> item = mlMenuItem::create(kNormal, "", "", kFont, "play", nullptr);
    EXPECT_EQ(item->getLabelSelected(), nullptr);
    // The item remembers its font and text and applies them to an image that arrives later.
    item->setImageSelected(kPressed);
    ASSERT_NE(item->getLabelSelected(), nullptr);
    EXPECT_EQ(item->getSelectedImage()->getChildByName("text"), item->getLabelSelected());
    EXPECT_EQ(item->getLabelSelected()->getString(), "Play");
}

TEST_F(MenuItemTest, TheTouchAreaIsTheNormalImageBoxAroundThePosition)
{
    IntrusivePtr<mlMenuItem> item = mlMenuItem::create(kNormal, kPressed, nullptr);
    item->setPosition(Vec2(200, 100));
    item->setContentSize(engine::Size(10, 10));
    // The content size of 10 x 10 is ignored once there is a normal image: half of 100 x 40 taken
    // from (200, 100) gives the corner (150, 80).
    EXPECT_EQ(item->rect(), engine::Rect(150, 80, 100, 40));

    IntrusivePtr<mlMenuItem> bare = mlMenuItem::create();
    bare->setPosition(Vec2(200, 100));
    bare->setContentSize(engine::Size(20, 10));
    bare->setAnchorPoint(Vec2(0, 1));
    // Without an image the item's own size and anchor count. The anchor (0, 1) puts the position
    // at the top left, so x stays 200 and y is 100 - 10 = 90.
    EXPECT_EQ(bare->rect(), engine::Rect(200, 90, 20, 10));
}

// A description with its own lists for press and release replaces the built-in scaling, even when
// the scale effect is switched on. With an empty list of events the flag alone decides.
TEST_F(MenuItemTest, PressingScalesTheImagesUnlessTheDescriptionSaysOtherwise)
{
    struct Case
    {
        const char* name;
        const char* events;
        bool scaleEffect;
        bool scales;
        std::vector<std::string> journal;
    };
    const std::vector<Case> cases = {
        {"plain", "<events/>", true, true, {}},
        {"no scale effect", "<events/>", false, false, {}},
        {"own lists",
         "<events><e name='selected'><testjournal name='down'/></e>"
         "<e name='unselected'><testjournal name='up'/></e></events>",
         true,
         false,
         {"event:down", "event:up"}},
    };
    for (const Case& c : cases)
    {
        // The journal outlives a single case, so entries from the one before would spoil the
        // comparison.
        journal().clear();
        IntrusivePtr<mlMenuItem> item = mlMenuItem::create(kNormal, kPressed, nullptr);
        item->loadEvents(xml(c.events));
        item->useScaleEffect(c.scaleEffect);
        scene()->addChild(item);
        Node* normal = item->getNormalImage();
        Node* selected = item->getSelectedImage();

        item->selected();
        // The cast gives null both when no action has the tag and when the action is of another
        // type, so one check covers both.
        auto* ease = dynamic_cast<engine::EaseIn*>(normal->getActionByTag(mlMenuItem::kScaleActionTag));
        EXPECT_EQ(ease != nullptr, c.scales) << c.name;
        if (ease)
        {
            EXPECT_FLOAT_EQ(ease->getRate(), 2.f);
            EXPECT_FLOAT_EQ(ease->getDuration(), 0.3f);
        }
        step(20);
        // Normal and selected image shrink together to 0.8, although only one of them is on show
        // at a time.
        const float down = c.scales ? 0.8f : 1.f;
        EXPECT_FLOAT_EQ(normal->getScale(), down) << c.name;
        EXPECT_FLOAT_EQ(selected->getScale(), down) << c.name;

        item->unselected();
        step(20);
        EXPECT_FLOAT_EQ(normal->getScale(), 1.f) << c.name;
        EXPECT_FLOAT_EQ(selected->getScale(), 1.f) << c.name;
        EXPECT_EQ(journal(), c.journal) << c.name;
        // The scene is shared by the cases, so each one takes its item out again.
        item->removeFromParent();
    }
}

TEST_F(MenuItemTest, ANewPressStopsTheScalingInProgress)
{
    IntrusivePtr<mlMenuItem> item = mlMenuItem::create(kNormal, kPressed, nullptr);
    scene()->addChild(item);
    item->selected();
    // Five frames leave the shrinking unfinished, so the release arrives while the first action is
    // still running.
    step(5);
    item->unselected();
    // A count of one shows that the old action was stopped. Two actions would both write the
    // scale, and the outcome would depend on which ran last.
    EXPECT_EQ(item->getNormalImage()->getNumberOfRunningActions(), 1u);
    step(20);
    EXPECT_FLOAT_EQ(item->getNormalImage()->getScale(), 1.f);
}

TEST_F(MenuItemTest, ObserversHearPressReleaseAndActivation)
{
    IntrusivePtr<mlMenuItem> item = mlMenuItem::create(kNormal, kPressed, nullptr);
    item->observerSelected().add(1, [] { journal().push_back("selected"); });
    item->observerUnselected().add(1, [] { journal().push_back("unselected"); });
    item->observerActivated().add(1, [] { journal().push_back("activated"); });
    item->selected();
    item->unselected();
    // Activation is called directly, so no menu or tap is needed for the observers to hear it.
    item->activate();
    EXPECT_EQ(journal(), (std::vector<std::string>{"selected", "unselected", "activated"}));
}

TEST_F(MenuItemTest, EnablingTwiceChangesNothing)
{
    IntrusivePtr<mlMenuItem> item = mlMenuItem::create(kNormal, kPressed, kOff, "", "", nullptr);
    item->setEnabled(true);
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    item->setEnabled(false);
    // The repeated call must leave the disabled image on show, and a single enable afterwards must
    // be enough to bring back the normal one.
    item->setEnabled(false);
    EXPECT_TRUE(item->getDisabledImage()->isVisible());
    item->setEnabled(true);
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_FALSE(item->getDisabledImage()->isVisible());
}

}  // namespace
}  // namespace td::test
