// The title screen driven as a player drives it: taps, drags and the back key through the input
// injector, frame by frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/InputInjector.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/sprite/Sprite.h"
#include "game/LevelParams.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/DialogLayer.h"
#include "ml/ImageManager.h"
#include "ml/MenuItem.h"
#include "ml/NodeHelpers.h"
#include "ml/ScrollMenu.h"
#include "ml/Slider.h"
#include "ml/Text.h"
#include "scenes/gamegs/LoadLevelScene.h"
#include "scenes/map/MapLayer.h"
#include "scenes/title/LevelsLayer.h"
#include "scenes/title/SettingsLayer.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "tests/title_screen/TitleLaunch.h"

namespace td::test
{
namespace
{

// Paths from the title layer. Play comes first, which matters to a test that taps them in turn.
const char* const kTitleButtons[] = {"block/menu/play", "block/menu/settings", "block/menu/quit"};

// Each test starts with the title standing and taking input, so the fly-in is already over.
class TitleScreenTest : public TitleLaunch
{
protected:
    void SetUp() override
    {
        // The base prepares the scratch folder and the language that the launch reads, so it runs
        // first. A fatal failure here keeps the test body from running.
        TitleLaunch::SetUp();
        ASSERT_TRUE(launch());
    }

    // Opens the window of a title button and lets it pop in.
    void open(const char* button)
    {
        tapNode(&title(), button);
        // 30 frames, half a second: tests may then measure nodes at their resting places.
        step(kSettle);
    }

    // Taps every button of the title; true when something opened.
    bool titleReacts()
    {
        // The stack is compared after settling, so a window that a tap opens some frames later is
        // noticed too.
        const size_t levels = scene().getLevelsCount();
        for (const char* button : kTitleButtons)
            tapNode(&title(), button);
        step(kSettle);
        return scene().getLevelsCount() != levels;
    }

    // The node's box in the scene.
    static void collectButtons(engine::Node* node, std::vector<mlMenuItem*>& buttons)
    {
        // Parents come before their children, and hidden nodes are included. The list is only
        // added to, so one list can gather the buttons of several windows.
        if (auto* button = dynamic_cast<mlMenuItem*>(node))
            buttons.push_back(button);
        for (engine::Node* child : node->getChildren())
            collectButtons(child, buttons);
    }

    static std::string textOf(engine::Node* root, const std::string& path)
    {
        // A wrong path yields a text naming that path, so the comparison fails readably instead of
        // crashing on null.
        auto* text = getNodeByPath<Text>(root, path);
        return text ? text->getString() : std::string("<no text at " + path + ">");
    }
};

TEST_F(TitleScreenTest, TheTitleIsTheMainLayerOfItsSceneAndPlaysTheMenuMusic)
{
    EXPECT_EQ(scene().getName(), "MainGS");
    EXPECT_EQ(scene().getLevelsCount(), 1u);
    EXPECT_EQ(topWindow(), &title());
    EXPECT_TRUE(title().getIsUseBlur());
    AudioEngine& audio = AudioEngine::shared();
    EXPECT_EQ(audio.getCurrentMusic(), "##music_mainmenu##");
    EXPECT_EQ(engine::AudioEngine::getState(audio.getMusicId()), engine::AudioState::PLAYING);
    auto* backend = dynamic_cast<engine::RecordingAudioBackend*>(engine::AudioEngine::getBackend());
    ASSERT_NE(backend, nullptr);
    // The closing space keeps id 1 from matching a line for id 10.
    const std::string played = "play " + std::to_string(audio.getMusicId()) + " ";
    bool found = false;
    for (const std::string& line : backend->journal())
        if (line.rfind(played, 0) == 0)
        {
            found = true;
            EXPECT_NE(line.find("/audio/music/mainmenu.mp3 loop=1"), std::string::npos) << line;
        }
    // Without this, a journal with no line for the music would pass, since the check in the loop
    // would not run.
    EXPECT_TRUE(found);
}

TEST_F(TitleScreenTest, EveryButtonOfTheTitleAndItsWindowsHasAPressedImageOfItsOwn)
{
    std::vector<mlMenuItem*> buttons;
    collectButtons(&title(), buttons);
    EXPECT_EQ(buttons.size(), 3u);
    // Holds the closed windows, so the button pointers gathered from them stay valid until the
    // loop at the end reads them.
    std::vector<IntrusivePtr<engine::Node>> windows;
    // Play opens the world map, whose buttons the map's tests check.
    for (const char* button : {"block/menu/settings", "block/menu/quit"})
    {
        open(button);
        windows.emplace_back(topWindow());
        collectButtons(topWindow(), buttons);
        // Closed before the next one opens, because the next tap is aimed at a button of the title
        // itself.
        pressBack();
        step(kSettle);
    }
    // Three title buttons, the settings' close button, yes and no.
    EXPECT_EQ(buttons.size(), 6u);
    for (mlMenuItem* button : buttons)
    {
        SCOPED_TRACE(button->getName());
        // Two different names are not enough: the pressed name must also lead to a frame that can
        // be loaded.
        EXPECT_NE(button->getImageSelected(), button->getImageNormal());
        EXPECT_NE(ImageManager::shared().spriteFrame(button->getImageSelected()), nullptr)
            << button->getImageSelected();
    }
}

TEST_F(TitleScreenTest, SettingsCoverTheTitleAndTheBackKeyClosesThem)
{
    open("block/menu/settings");
    // A counted reference, since the window is asked for its parent after it has left the scene.
    IntrusivePtr<SettingsLayer> settings = topWindowAs<SettingsLayer>();
    ASSERT_TRUE(settings);
    EXPECT_EQ(scene().getLevelsCount(), 2u);
    // The title stays in the stack but stops running while covered, and the taps that follow must
    // change nothing.
    EXPECT_FALSE(title().isRunning());
    EXPECT_FALSE(titleReacts());
    EXPECT_EQ(topWindow(), settings.ptr());

    pressBack();
    step(kSettle);
    EXPECT_EQ(scene().getLevelsCount(), 1u);
    EXPECT_EQ(settings->getParent(), nullptr);
    EXPECT_TRUE(title().isRunning());
    // The music goes on through the window and after it.
    EXPECT_EQ(engine::AudioEngine::getState(AudioEngine::shared().getMusicId()), engine::AudioState::PLAYING);

    // The second round closes the window by its own button, the first having used the back key. It
    // also shows that the window can be opened again.
    open("block/menu/settings");
    ASSERT_NE(topWindowAs<SettingsLayer>(), nullptr);
    tapNode(topWindow(), "window/menu/close");
    step(kSettle);
    EXPECT_EQ(scene().getLevelsCount(), 1u);
}

// One slider with what must agree with it: the engine's volume, the stored value and the icon
// shown for silence.
struct VolumeCase
{
    const char* slider;
    float to;  // where the finger is lifted, as a fraction of the bar
    // A member pointer, so one loop can read either volume from the shared engine.
    float (AudioEngine::*volume)() const;
    const char* key;
    const char* iconOff;
};

TEST_F(TitleScreenTest, SlidersSetTheVolumesWhichThePlayerRecordKeeps)
{
    // The two targets take both sides of the icon rule: 0.25 must leave the off icon hidden, 0
    // must show it.
    const VolumeCase cases[] = {
        {"window/sound", 0.25f, &AudioEngine::getSoundVolume, "sound_volume", "window/sound_off"},
        {"window/music", 0.f, &AudioEngine::getMusicVolume, "music_volume", "window/music_off"},
    };
    open("block/menu/settings");
    auto* settings = topWindowAs<SettingsLayer>();
    ASSERT_NE(settings, nullptr);
    // The starting values of a new record. Both differ from the targets, so a drag that did
    // nothing would fail below.
    EXPECT_FLOAT_EQ(settings->getSoundSlider()->getProgress(), 1.f);
    EXPECT_FLOAT_EQ(settings->getMusicSlider()->getProgress(), 0.3f);
    for (const VolumeCase& c : cases)
    {
        SCOPED_TRACE(c.slider);
        auto* slider = getNodeByPath<mlSlider>(settings, c.slider);
        ASSERT_NE(slider, nullptr);
        // From the middle of the knob to a point at half the bar's height; for the sound that is a
        // quarter of the way along.
        drag(centreOf(slider->getShownBall()), pointOf(slider, c.to, 0.5f));
        step();
        const float volume = (AudioEngine::shared().*c.volume)();
        // Only the finger's landing place gets a tolerance. The later checks compare with the
        // volume actually reached, so slider, engine and record must agree among themselves.
        EXPECT_NEAR(volume, c.to, 0.02f);
        EXPECT_FLOAT_EQ(slider->getProgress(), volume);
        // The fallback -1 is no possible volume, so a key that was not stored cannot pass.
        EXPECT_FLOAT_EQ(UserData::shared().get(c.key, -1.f), volume);
        // Compared with exactly 0: a volume of 0.01 would pass the tolerance above, yet it counts
        // as sound and must leave the icon hidden.
        EXPECT_EQ(getNodeByPath(settings, c.iconOff)->isVisible(), volume == 0.f);
        if (volume == 0.f)
        {
            EXPECT_FALSE(
                boxOf(slider->getShownBall()).intersectsRect(boxOf(getNodeByPath(settings, c.iconOff))))
                << "the knob at 0 touches its icon";
        }
    }
    // Saved at once: a new reading of the record file has them.
    const float sound = AudioEngine::shared().getSoundVolume();
    // Drops the record held in memory, so the next access builds another. The sound volume was
    // read before this, as the drag may have ended slightly off 0.25.
    Singlton<UserData>::reset();
    EXPECT_FLOAT_EQ(UserData::shared().get("sound_volume", -1.f), sound);
    EXPECT_FLOAT_EQ(UserData::shared().get("music_volume", -1.f), 0.f);

    pressBack();
    step(kSettle);
    // A newly opened window must take its sliders and icons from the kept volumes, not from the
    // defaults checked at the start.
    open("block/menu/settings");
    auto* again = topWindowAs<SettingsLayer>();
    ASSERT_NE(again, nullptr);
    EXPECT_FLOAT_EQ(again->getSoundSlider()->getProgress(), sound);
    EXPECT_TRUE(getNodeByPath(again, "window/music_off")->isVisible());
    EXPECT_FALSE(getNodeByPath(again, "window/music_on")->isVisible());
}

TEST_F(TitleScreenTest, ASliderDragFromNoneToFullVolumeSavesTheRecordOnce)
{
    // Starting from silence makes the drag cross the whole range.
    AudioEngine::shared().setSoundVolume(0.f);
    step();
    open("block/menu/settings");
    auto* settings = topWindowAs<SettingsLayer>();
    ASSERT_NE(settings, nullptr);
    mlSlider* slider = settings->getSoundSlider();
    ASSERT_FLOAT_EQ(slider->getProgress(), 0.f);
    // Taken after the set-up above, so a save caused by setting the volume to 0 is not counted.
    const size_t saves = UserData::shared().getSaveCount();
    // One step of the finger per frame, as a platform delivers a slow drag.
    engine::InputInjector& input = engine::InputInjector::current();
    const engine::Vec2 from = centreOf(slider->getShownBall());
    // The same finger id 0 runs through began, moved and ended, which makes them one gesture.
    input.touchBegan(0, from);
    step();
    // A hundred moves of one percent each, so saving on each change would show up as many saves
    // instead of one.
    for (int percent = 1; percent <= 100; ++percent)
    {
        input.touchMoved(0, pointOf(slider, percent / 100.f, 0.5f));
        step();
    }
    // The volume follows the finger before it is lifted; only the saving waits.
    EXPECT_FLOAT_EQ(AudioEngine::shared().getSoundVolume(), 1.f);
    EXPECT_EQ(UserData::shared().getSaveCount(), saves) << "nothing saved while the finger is down";
    input.touchEnded(0, pointOf(slider, 1.f, 0.5f));
    step();
    // Exactly one more: the release saves, and the frame after it does not save again.
    EXPECT_EQ(UserData::shared().getSaveCount(), saves + 1);
    Singlton<UserData>::reset();
    EXPECT_FLOAT_EQ(UserData::shared().get("sound_volume", -1.f), 1.f);
}

TEST_F(TitleScreenTest, QuitAsksFirstNoGoesBackAndYesEndsTheGame)
{
    open("block/menu/quit");
    auto* dialog = topWindowAs<DialogLayer>();
    ASSERT_NE(dialog, nullptr);
    // The English text, which depends on the device language chosen in the set-up.
    EXPECT_EQ(textOf(dialog, "window/question"), "Do you really want to quit?");
    EXPECT_FALSE(titleReacts());

    tapNode(dialog, "window/menu/no");
    step(kSettle);
    EXPECT_EQ(scene().getLevelsCount(), 1u);
    EXPECT_TRUE(title().isRunning());

    open("block/menu/quit");
    dialog = topWindowAs<DialogLayer>();
    ASSERT_NE(dialog, nullptr);
    // The tap arrives with the next frame's input, as from the platform; the run ends after that frame.
    engine::Node* yes = getNodeByPath(dialog, "window/menu/yes");
    ASSERT_NE(yes, nullptr);
    // Measured while the dialog stands and captured by value, since the queued tap runs later,
    // inside the director's loop.
    const engine::Vec2 at = centreOf(yes);
    queuedInput()->later([this, at] { tapAt(at); });
    engine::Director* director = engine::Director::getInstance();
    const unsigned long before = director->getTotalFrames();
    // The run may last up to 600 frames, so a count of 1 shows that the answer ended it; an
    // ignored tap would give 600.
    director->run(600, false);
    EXPECT_EQ(director->getTotalFrames() - before, 1u);
}

TEST_F(TitleScreenTest, TheBackKeyOnTheTitleAsksWhetherToQuit)
{
    // With no window open the key goes to the title, which asks with the same kind of dialog as
    // its quit button.
    pressBack();
    step(kSettle);
    ASSERT_NE(topWindowAs<DialogLayer>(), nullptr);
    // The back key on the question takes it away without an answer: the game goes on.
    pressBack();
    step(kSettle);
    EXPECT_EQ(scene().getLevelsCount(), 1u);
    EXPECT_TRUE(title().isRunning());
    engine::Director* director = engine::Director::getInstance();
    const unsigned long before = director->getTotalFrames();
    // All five frames must run. A quit left pending by the dismissed question would end the run
    // sooner.
    director->run(5, false);
    EXPECT_EQ(director->getTotalFrames() - before, 5u);
}

TEST_F(TitleScreenTest, PlayOpensTheWorldMapOnceAndItsBackButtonReturnsToTheTitle)
{
    engine::Node* play = getNodeByPath(&title(), "block/menu/play");
    ASSERT_NE(play, nullptr);
    engine::Director* director = engine::Director::getInstance();
    // A double tap: the second tap lands while the map comes in.
    tapAt(centreOf(play));
    // A single frame, so the second tap comes before the change to the map is complete.
    step();
    tapAt(centreOf(play));
    ASSERT_TRUE(waitForMap());
    // The title's scene stays below the map's. A third scene would mean that the second tap had
    // opened another map.
    ASSERT_EQ(director->getSceneCount(), 2u);
    EXPECT_EQ(scene().getName(), "MapScene");
    auto* map = dynamic_cast<MapLayer*>(scene().getMainLayer());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(AudioEngine::shared().getCurrentMusic(), "##music_map##");
    tapNode(map, "menu/back");
    step(kSettle);
    // The map's scene is gone and the title's is uncovered, not launched anew on top.
    EXPECT_EQ(director->getSceneCount(), 1u);
    EXPECT_EQ(scene().getName(), "MainGS");
    EXPECT_EQ(AudioEngine::shared().getCurrentMusic(), "##music_mainmenu##");
}

TEST_F(TitleScreenTest, AWindowThatIsClosingTakesNoInput)
{
    open("block/menu/settings");
    // Counted, because the window is still examined after it has closed and left the scene.
    IntrusivePtr<SettingsLayer> settings = topWindowAs<SettingsLayer>();
    ASSERT_TRUE(settings);
    mlSlider* sound = settings->getSoundSlider();
    ASSERT_NE(sound, nullptr);
    // Both points are measured before closing starts, since the shrinking window moves its nodes.
    const engine::Vec2 from = centreOf(sound->getShownBall()), to = pointOf(sound, 0.1f, 0.5f);
    tapNode(settings.ptr(), "window/menu/close");
    // Two frames are enough for closing to begin and far fewer than the 30 it is given to finish;
    // the next check confirms that the window is in between.
    step(2);
    EXPECT_TRUE(settings->isHoldingInput());
    drag(from, to);
    pressBack();
    step(kSettle);
    // Still the starting volume: had the slider taken the drag, it would be near 0.1.
    EXPECT_FLOAT_EQ(AudioEngine::shared().getSoundVolume(), 1.f);
    EXPECT_EQ(settings->getParent(), nullptr);
    // The back key pressed while the window shrank asked nothing of the title.
    EXPECT_EQ(scene().getLevelsCount(), 1u);
    EXPECT_TRUE(title().isRunning());
}

// Launches nothing in its set-up, unlike the fixture above, so the test can call start() and watch
// the title from its first frame.
class TitleFlyInTest : public TitleLaunch
{
};

TEST_F(TitleFlyInTest, TheLogoDropsInTheButtonsSlideInAndNothingTakesInputTillTheyStand)
{
    // Not launch(), which would step until the fly-in is over.
    ASSERT_TRUE(start());
    EXPECT_TRUE(title().isHoldingInput());
    engine::Node* logo = getNodeByPath(&title(), "block/logo");
    ASSERT_NE(logo, nullptr);
    // The first frame shows the picture alone; then the logo hangs above the screen and the buttons
    // wait beside it.
    EXPECT_FALSE(logo->isVisible());
    for (const char* path : kTitleButtons)
        EXPECT_FALSE(getNodeByPath(&title(), path)->isVisible()) << path;
    step();
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    EXPECT_TRUE(logo->isVisible());
    // Kept to measure later how far the logo has come down.
    const float logoFlying = centreOf(logo).y;
    EXPECT_GT(logoFlying, screen.height);
    for (const char* path : kTitleButtons)
    {
        const engine::Vec2 at = centreOf(getNodeByPath(&title(), path));
        // Either side will do, as buttons may come from the left or the right; the centre itself
        // must be outside the screen.
        EXPECT_TRUE(at.x < 0.f || at.x > screen.width) << path << " starts beside the screen";
    }
    // Play has arrived while the others still slide in: a tap on it, and the back key, do nothing.
    step(45);
    // By now 47 frames have run, about 0.8 s: one in start(), one after it and these 45.
    engine::Node* play = getNodeByPath(&title(), "block/menu/play");
    const engine::Vec2 playAt = centreOf(play);
    // Preconditions of the moment chosen: play must be on the screen while input is still held. If
    // the animation's timing changes, these fail instead of letting the test pass for the wrong
    // reason.
    ASSERT_GT(playAt.x, 0.f);
    ASSERT_LT(playAt.x, screen.width);
    ASSERT_TRUE(title().isHoldingInput());
    tapAt(playAt);
    pressBack();
    step();
    EXPECT_EQ(scene().getLevelsCount(), 1u);

    waitForTitle();
    EXPECT_FALSE(title().isHoldingInput());
    EXPECT_LT(centreOf(logo).y, logoFlying - 100.f);
    // Play had already arrived when it was tapped too early, so that tap was refused for its time,
    // not for missing the button.
    EXPECT_NEAR(centreOf(play).x, playAt.x, 0.5f);
    for (const char* path : kTitleButtons)
        EXPECT_NEAR(centreOf(getNodeByPath(&title(), path)).x, screen.width / 2, 0.5f) << path;
    // The very point that did nothing before now works.
    tapAt(playAt);
    EXPECT_TRUE(waitForMap());
}

// Starts from an open level list over the title, with a record that offers a won, an open and a
// locked level.
class LevelListTest : public TitleScreenTest
{
protected:
    void SetUp() override
    {
        TitleScreenTest::SetUp();
        // The first level won with two stars: the second is the next to play, the third is locked. No
        // fuel: a tapped open level is only chosen, no battle starts.
        UserData::shared().level_setScoresByIndex(0, 2);
        // One level passed: index 0 is won, index 1 is open, and from index 2 on they are locked.
        UserData::shared().level_setCountPassed(1);
        ScoreCounter::shared().setMoney(kMoneyFuel, 0, true);
        // The former level list, no longer on the title's buttons, still works as it did.
        title().openLevels();
        step(kSettle);
        levels = topWindowAs<LevelsLayer>();
        ASSERT_NE(levels, nullptr);
        list = levels->getList();
        ASSERT_NE(list, nullptr);
    }

    // Rows are numbered from 1 but level indices from 0, so row(2) is level index 1. Gives null
    // when the list has no item of that name.
    mlMenuItem* row(int number)
    {
        return dynamic_cast<mlMenuItem*>(list->getItemByName("level_" + std::to_string(number)));
    }

    LevelsLayer* levels = nullptr;
    ScrollMenu* list = nullptr;
};

TEST_F(LevelListTest, ListsTheCatalogueLevelsWithTheirStarsAndLocks)
{
    EXPECT_FALSE(title().isRunning());
    // First against the catalogue, then against the fixed 6 on which the rows chosen below depend.
    ASSERT_EQ(static_cast<int>(list->getItemsCount()), LevelParams::shared().getLevelCount());
    ASSERT_EQ(list->getItemsCount(), 6u);
    engine::SpriteFrame* full = ImageManager::shared().spriteFrame("interface::star_full.png");
    engine::SpriteFrame* empty = ImageManager::shared().spriteFrame("interface::star_empty.png");
    ASSERT_TRUE(full && empty);
    struct Row
    {
        int number;
        const char* caption;
        int won;
        bool locked;
    };
    // One row for each state, and the last one to show that the lock reaches the end of the list.
    const Row rows[] = {
        {1, "Level 1", 2, false}, {2, "Level 2", 0, false}, {3, "Level 3", 0, true}, {6, "Level 6", 0, true}};
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.number);
        mlMenuItem* item = row(r.number);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(textOf(item, "number"), std::to_string(r.number));
        EXPECT_EQ(textOf(item, "caption"), r.caption);
        // A locked level shows its lock where the number stands, and no stars.
        EXPECT_EQ(getNodeByPath(item, "number")->isVisible(), !r.locked);
        EXPECT_EQ(getNodeByPath(item, "lock")->isVisible(), r.locked);
        for (int slot = 1; slot <= 3; ++slot)
        {
            SCOPED_TRACE(slot);
            auto* star = getNodeByPath<engine::Sprite>(item, "stars/star" + std::to_string(slot));
            ASSERT_NE(star, nullptr);
            EXPECT_EQ(star->isVisible(), !r.locked);
            // With 2 stars won, slots 1 and 2 are full and slot 3 is empty. On locked rows the
            // hidden stars must be empty as well.
            EXPECT_TRUE(star->isFrameDisplayed(slot <= r.won ? full : empty));
        }
        EXPECT_EQ(levels->isLocked(r.number - 1), r.locked);
        // The tint marks the lock: an open row that is not chosen stays white, a locked one has
        // another colour.
        EXPECT_EQ(item->getNormalImage()->getColor() != engine::Color3B::WHITE, r.locked);
    }
    EXPECT_EQ(levels->getInfo()->getString(), "Choose a level to play");
}

TEST_F(LevelListTest, ATappedLevelThatCannotBePaidIsHighlightedAndTheInfoLineSaysWhy)
{
    tapAt(centreOf(row(2)));
    step();
    // Choosing and paying are separate: the level becomes the chosen one although the fuel, set to
    // 0, does not allow the battle.
    EXPECT_EQ(levels->getChosenLevel(), 1);
    EXPECT_EQ(levels->getInfo()->getString(), "Not enough fuel");
    EXPECT_NE(row(2)->getNormalImage()->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(row(1)->getNormalImage()->getColor(), engine::Color3B::WHITE);
    // Nothing else opens.
    EXPECT_EQ(scene().getLevelsCount(), 2u);
    EXPECT_EQ(topWindow(), levels);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
}

TEST_F(LevelListTest, ATappedOpenLevelStartsItsBattleThroughTheLoadingScene)
{
    // Overrides the empty tank of the set-up before the tap, so this time the level can be paid.
    ScoreCounter::shared().setMoney(kMoneyFuel, 3, true);
    tapAt(centreOf(row(2)));
    step();
    EXPECT_EQ(levels->getChosenLevel(), 1);
    ASSERT_NE(LoadLevelScene::getInstance(), nullptr);
    EXPECT_EQ(LoadLevelScene::getInstance()->getLevelIndex(), 1);
    // The loading scene is already running after one frame, above the title's scene.
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), LoadLevelScene::getInstance());
    // A second tap meanwhile starts nothing more.
    levels->choose(1);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 2u);
}

TEST_F(LevelListTest, ADragScrollsTheListWhichSnapsToWholeRows)
{
    // Two rows show; the third lies below the clipping.
    const engine::Rect& clip = list->getScissorRect();
    // The row's centre is taken into the list's own space to compare it with the clipping
    // rectangle. Positions are read at each call, so the same check serves before and after
    // scrolling.
    auto shown = [&](int number)
    {
        engine::Vec2 centre = list->convertToNodeSpace(centreOf(row(number)));
        return clip.containsPoint(centre);
    };
    EXPECT_TRUE(shown(1));
    EXPECT_TRUE(shown(2));
    EXPECT_FALSE(shown(3));
    // The grid step may be negative where rows run downwards; only its length matters here.
    const float rowStep = std::fabs(list->getGrisSize().height);
    const engine::Vec2 before = centreOf(row(1));

    // 60 units upwards, which brings the lower rows into view.
    drag(centreOf(row(2)), centreOf(row(2)) + engine::Vec2(0, 60));
    step(kSettle);
    const engine::Vec2 moved = centreOf(row(1)) - before;
    EXPECT_FLOAT_EQ(moved.x, 0.f);
    // More than the finger's 60 units: after the release the list went on to its snapping place.
    EXPECT_GT(moved.y, 60.f);
    // Snapped: a whole row, or the end of the list when that comes first.
    EXPECT_NEAR(list->getScrollOffset().y, list->fitPositionByGrid(list->getScrollOffset()).y, 0.01f);
    // The list began unscrolled, so the row's shift on screen equals the whole offset.
    EXPECT_NEAR(moved.y, list->getScrollOffset().y, 0.5f);
    EXPECT_LE(list->getScrollOffset().y, rowStep + 0.01f);
    EXPECT_TRUE(shown(3));
    // A negative index stands for no choice.
    EXPECT_FALSE(levels->getChosenLevel() >= 0) << "a drag chooses no level";

    tapAt(centreOf(row(3)));
    step();
    // A locked level can still be chosen, and the info line then tells why it does not start.
    EXPECT_EQ(levels->getChosenLevel(), 2);
    EXPECT_EQ(levels->getInfo()->getString(), "Complete the previous level first");

    pressBack();
    step(kSettle);
    EXPECT_EQ(scene().getLevelsCount(), 1u);
    EXPECT_TRUE(title().isRunning());
}

TEST_F(LevelListTest, AChosenLockedLevelLooksRefusedShakesItsLockAndSaysNo)
{
    // Choosing the open level first supplies the ordinary highlight, to compare with the refused
    // look.
    tapAt(centreOf(row(2)));
    step();
    const engine::Color3B chosenOpen = row(2)->getNormalImage()->getColor();
    const engine::Color3B locked = row(3)->getNormalImage()->getColor();
    auto* audio = dynamic_cast<engine::RecordingAudioBackend*>(engine::AudioEngine::getBackend());
    ASSERT_NE(audio, nullptr);
    // Earlier sounds, such as those of the tap just made, must not count as refusals.
    audio->clearJournal();

    // Row 3 starts below the clipping, so it is scrolled into view before it is tapped.
    drag(centreOf(row(2)), centreOf(row(2)) + engine::Vec2(0, 60));
    step(kSettle);
    tapAt(centreOf(row(3)));
    step();
    ASSERT_EQ(levels->getChosenLevel(), 2);
    const engine::Color3B refused = row(3)->getNormalImage()->getColor();
    // Refused is a look of its own: neither the highlight of an open choice, nor the plain locked
    // tint, nor white.
    EXPECT_NE(refused, chosenOpen);
    EXPECT_NE(refused, locked);
    EXPECT_NE(refused, engine::Color3B::WHITE);
    // The highlight moves with the choice, so the row chosen before returns to white.
    EXPECT_EQ(row(2)->getNormalImage()->getColor(), engine::Color3B::WHITE);
    // The pressed card keeps the look.
    EXPECT_EQ(row(3)->getSelectedImage()->getColor(), refused);
    // The cue: the lock shakes and comes to rest, and the refusal sounds once.
    engine::Node* lock = getNodeByPath(row(3), "lock");
    ASSERT_NE(lock, nullptr);
    // One frame after the tap the shake is still under way; 30 frames later it must be over, with
    // the lock upright again.
    EXPECT_GT(lock->getNumberOfRunningActions(), 0u);
    step(kSettle);
    EXPECT_EQ(lock->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(lock->getRotation(), 0.f);
    int refusals = 0;
    for (const std::string& line : audio->journal())
        if (line.rfind("play ", 0) == 0 &&
            line.find("/audio/sound/garage_upgrade_cancel.mp3") != std::string::npos)
            ++refusals;
    // Exactly one: none would mean a silent refusal, more would mean that the cue repeated while
    // the lock shook.
    EXPECT_EQ(refusals, 1);
}

}  // namespace
}  // namespace td::test
