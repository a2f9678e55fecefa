/*
 * Follows a click on a button from the tap to its last effect. The fixture puts a menu with one
 * button into the running scene, and taps go through the input, so the menu's own touch handling
 * takes part. The callback, the event list and the observers all write to one shared journal,
 * whose order of entries is what the tests compare. The callback also writes the sound count,
 * which shows whether the sound came before it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/menu/Menu.h"
#include "engine/node/Scene.h"
#include "ml/KeyboardListener.h"
#include "ml/MenuItem.h"
#include "tests/ml_widgets/WidgetTest.h"

namespace td::test
{
namespace
{

using engine::Vec2;
using Journal = std::vector<std::string>;

const char* const kNormal = "images/button.png";
const char* const kPressed = "images/pressed.png";
const char* const kActivatedList = "<events><e name='activated'><testjournal name='activated'/></e></events>";

// Steps of a quarter second, exact in binary, so the delay ends on a frame end.
constexpr float kQuarter = 0.25f;

class MenuItemClickTest : public WidgetTest
{
protected:
    // A button at (200, 100) in a menu at the origin of the running scene; its callback writes "callback"
    // with the number of sounds played so far.
    mlMenuItem* addButton()
    {
        // The scene holds the menu and the menu holds the button once they are added, so the plain
        // pointers kept and returned here stay valid only while that chain is intact.
        _menu = engine::Menu::create();
        _menu->setPosition(Vec2());
        scene()->addChild(_menu);
        IntrusivePtr<mlMenuItem> item = mlMenuItem::create(
            kNormal, kPressed,
            [this](engine::Ref*) { journal().push_back("callback:" + std::to_string(plays())); });
        item->setPosition(Vec2(200, 100));
        _menu->addChild(item);
        return item;
    }

    engine::Menu* _menu = nullptr;
};

TEST_F(MenuItemClickTest, TheClickPlaysTheSoundThenCallsBackThenRunsTheListThenTellsTheObservers)
{
    mlMenuItem* item = addButton();
    item->loadEvents(xml(kActivatedList));
    item->observerActivated().add(1, [] { journal().push_back("observer"); });
    input().tap(Vec2(200, 100));
    // The 1 in "callback:1" means the sound had already been played when the callback ran.
    EXPECT_EQ(journal(), (Journal{"callback:1", "event:activated", "observer"}));
    EXPECT_EQ(plays(), 1u);
}

TEST_F(MenuItemClickTest, ATapOutsideTheNormalImageDoesNothing)
{
    mlMenuItem* item = addButton();
    // The larger content size must not widen the touch area. The 100 x 40 image around (200, 100)
    // covers x 150 to 250 and y 80 to 120, so 251 and 121 miss by one unit, while (249, 119) hits.
    item->setContentSize(engine::Size(400, 400));
    input().tap(Vec2(251, 100));
    input().tap(Vec2(200, 121));
    EXPECT_TRUE(journal().empty());
    input().tap(Vec2(249, 119));
    EXPECT_EQ(journal(), Journal{"callback:1"});
}

TEST_F(MenuItemClickTest, WithADelayTheCallbackComesLaterAndTheRestAtOnce)
{
    mlMenuItem* item = addButton();
    item->loadEvents(xml(kActivatedList));
    item->setDelayOnActivate(0.5f);
    input().tap(Vec2(200, 100));
    // The delay holds back only the callback; the sound and the event list do not wait for it.
    EXPECT_EQ(journal(), Journal{"event:activated"});
    EXPECT_EQ(plays(), 1u);
    step(1, kQuarter);
    EXPECT_EQ(journal(), Journal{"event:activated"});
    // Two quarter steps make up the 0.5 second delay, so the callback is due at the end of this
    // one and not before.
    step(1, kQuarter);
    EXPECT_EQ(journal(), (Journal{"event:activated", "callback:1"}));
    // Another full second passes to show that the delayed callback fires once and does not repeat.
    step(4, kQuarter);
    EXPECT_EQ(journal().size(), 2u);
}

TEST_F(MenuItemClickTest, AnEmptySoundPlaysNothingAndAMissingCallbackStillRunsTheList)
{
    mlMenuItem* item = addButton();
    item->setSound("");
    item->setCallback(nullptr);
    item->loadEvents(xml(kActivatedList));
    input().tap(Vec2(200, 100));
    EXPECT_EQ(journal(), Journal{"event:activated"});
    EXPECT_EQ(plays(), 0u);
}

TEST_F(MenuItemClickTest, ADisabledItemIgnoresTaps)
{
    mlMenuItem* item = addButton();
    item->setEnabled(false);
    input().tap(Vec2(200, 100));
    EXPECT_TRUE(journal().empty());
}

TEST_F(MenuItemClickTest, AnItemRemovedByItsOwnCallbackLivesUntilTheClickIsOver)
{
    mlMenuItem* item = addButton();
    const int id = item->getID();
    // The handler is registered under the item's id, so the item's end can be checked later by id
    // alone, when the item pointer may no longer be used.
    KeyboardListener::shared().observer().add(id, [](engine::EventKeyboard::KeyCode) { return false; });
    item->loadEvents(xml(kActivatedList));
    item->observerActivated().add(1, [] { journal().push_back("observer"); });
    item->setCallback(
        [this](engine::Ref* sender)
        {
            journal().push_back("callback");
            // Removing the menu drops the scene's hold on the button in the middle of its click.
            // The event list and the observers still have to run afterwards, so the click needs
            // its own hold on the item.
            _menu->removeFromParent();
            _menu = nullptr;
        });

    input().tap(Vec2(200, 100));
    EXPECT_EQ(journal(), (Journal{"callback", "event:activated", "observer"}));
    step();
    // The item is gone now that nothing holds it: it has left the keyboard listener.
    EXPECT_FALSE(KeyboardListener::shared().observer().has(id));
}

TEST_F(MenuItemClickTest, TheCallbackMayReplaceItself)
{
    mlMenuItem* item = addButton();
    item->setCallback(
        [item](engine::Ref*)
        {
            journal().push_back("first");
            // The stored callback is replaced while it is still running; the second tap must reach
            // the new one.
            item->setCallback([](engine::Ref*) { journal().push_back("second"); });
        });
    input().tap(Vec2(200, 100));
    input().tap(Vec2(200, 100));
    EXPECT_EQ(journal(), (Journal{"first", "second"}));
}

TEST_F(MenuItemClickTest, TheSenderIsTheItem)
{
    mlMenuItem* item = addButton();
    engine::Ref* sender = nullptr;
    item->setCallback([&sender](engine::Ref* s) { sender = s; });
    input().tap(Vec2(200, 100));
    EXPECT_EQ(sender, item);
}

}  // namespace
}  // namespace td::test
