// SDL events as engine input, window close and the background / foreground callbacks.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/desktop/SdlKeys.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerMouse.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/EventMouse.h"
#include "engine/event/Touch.h"
#include "tests/engine_desktop/DesktopTest.h"

namespace td::test
{
namespace
{
using engine::Vec2;
using KeyCode = engine::EventKeyboard::KeyCode;

// Feeds SDL events to the desktop backend and checks what reaches the engine's listeners and
// lifecycle callbacks. SetUp registers touch, mouse and keyboard listeners that append a short
// text to one shared log, so a test can compare both the content and the order of the events.
// Mouse and key helpers only queue an event, which takes effect when the test calls pollEvents(),
// while windowEvent() hands its event straight to the backend.
class InputTest : public DesktopTest
{
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        // Drops events still queued from opening the window, so that pollEvents() delivers just
        // what a test pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        auto* touch = engine::EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [this](engine::Touch* t, engine::Event*)
        {
            log.push_back("began " + where(t->getLocation()));
            return true;
        };
        touch->onTouchMoved = [this](engine::Touch* t, engine::Event*)
        { log.push_back("moved " + where(t->getLocation())); };
        touch->onTouchEnded = [this](engine::Touch* t, engine::Event*)
        { log.push_back("ended " + where(t->getLocation())); };
        // Fixed priorities tie the listeners to no node, so these tests need no scene content.
        dispatcher->addEventListenerWithFixedPriority(touch, 1);
        auto* mouse = engine::EventListenerMouse::create();
        mouse->onMouseDown = [this](engine::EventMouse* e) {
            log.push_back("down " + std::to_string(int(e->getMouseButton())) + " " + where(e->getLocation()));
        };
        mouse->onMouseUp = [this](engine::EventMouse* e)
        { log.push_back("up " + std::to_string(int(e->getMouseButton()))); };
        mouse->onMouseMove = [this](engine::EventMouse* e)
        { log.push_back("move " + where(e->getLocation())); };
        mouse->onMouseScroll = [this](engine::EventMouse* e)
        { log.push_back("scroll " + std::to_string(int(e->getScrollY()))); };
        dispatcher->addEventListenerWithFixedPriority(mouse, 2);
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode code, engine::Event*)
        { log.push_back("key " + std::to_string(int(code))); };
        keys->onKeyReleased = [this](KeyCode code, engine::Event*)
        { log.push_back("key up " + std::to_string(int(code))); };
        dispatcher->addEventListenerWithFixedPriority(keys, 3);
    }

    // Truncates to whole numbers so that log entries compare as exact text: (20, 120) becomes
    // "20,120".
    static std::string where(const Vec2& p)
    {
        return std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
    }

    void pushButton(Uint32 type, Uint8 button, int x, int y)
    {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    void pushMotion(int x, int y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
    }
    // SDL marks the key-down events of a held key with a nonzero repeat field; the flag lets a
    // test imitate that.
    void pushKey(Uint32 type, SDL_Keycode key, bool repeat = false)
    {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&event);
    }
    // Bypasses the SDL queue, so the effect is visible as soon as this returns.
    void windowEvent(Uint8 what)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        backend().handleEvent(event);
    }

    // Entries stay in the order the listeners ran; the tests compare the whole vector, so an extra
    // event fails them too.
    std::vector<std::string> log;
};

TEST_F(InputTest, LeftButtonIsTouchZeroInDesignCoordinates)
{
    // Window pixels have y down; design coordinates y up (the frame is 150 high).
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 30);
    pushMotion(40, 50);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 40, 50);
    // Moved after the release: the mouse listener still hears it, but there is no touch left to
    // move.
    pushMotion(60, 50);
    // With a frame height of 150, window y 30 becomes 120 and y 50 becomes 100. While the left
    // button is held, each event is logged first as a touch and then as a mouse event.
    EXPECT_TRUE(backend().pollEvents());
    EXPECT_EQ(log, (std::vector<std::string>{"began 20,120", "down 0 20,120", "moved 40,100", "move 40,100",
                                             "ended 40,100", "up 0", "move 60,100"}));
}

TEST_F(InputTest, OtherButtonsAndTheWheelAreOnlyMouseEvents)
{
    // The engine numbers buttons differently from SDL: the right button is SDL's 3 but is logged
    // as 1, and the left is logged as 0. Window y 10 becomes 140.
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 10, 10);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    // In the normal direction the wheel's y keeps its sign, so 2 arrives as a scroll of 2.
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&wheel);
    backend().pollEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"down 1 10,140", "up 1", "scroll 2"}));
}

TEST_F(InputTest, KeysPressAndReleaseOncePerPress)
{
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    // An auto-repeat of the held key must not log a second press.
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE, true);
    pushKey(SDL_KEYUP, SDLK_ESCAPE);
    // Caps Lock has no engine key code, so it must reach no listener at all.
    pushKey(SDL_KEYDOWN, SDLK_CAPSLOCK);
    backend().pollEvents();
    std::string back = std::to_string(int(KeyCode::KEY_BACK));
    EXPECT_EQ(log, (std::vector<std::string>{"key " + back, "key up " + back}));
}

// Uses no fixture because the mapping is a plain function that needs no window.
TEST(SdlKeys, MapsToEngineKeyCodes)
{
    struct Case
    {
        SDL_Keycode sdl;
        KeyCode engine;
    };
    // Escape and the Android-style back key share KEY_BACK. Caps Lock stands for the keys without
    // a mapping, which give KEY_NONE.
    for (Case c : {Case{SDLK_ESCAPE, KeyCode::KEY_BACK}, Case{SDLK_AC_BACK, KeyCode::KEY_BACK},
                   Case{SDLK_a, KeyCode::KEY_A}, Case{SDLK_z, KeyCode::KEY_Z}, Case{SDLK_0, KeyCode::KEY_0},
                   Case{SDLK_9, KeyCode::KEY_9}, Case{SDLK_F1, KeyCode::KEY_F1},
                   Case{SDLK_F12, KeyCode::KEY_F12}, Case{SDLK_RETURN, KeyCode::KEY_RETURN},
                   Case{SDLK_KP_ENTER, KeyCode::KEY_KP_ENTER}, Case{SDLK_SPACE, KeyCode::KEY_SPACE},
                   Case{SDLK_LEFT, KeyCode::KEY_LEFT_ARROW}, Case{SDLK_PAGEDOWN, KeyCode::KEY_PG_DOWN},
                   Case{SDLK_RSHIFT, KeyCode::KEY_RIGHT_SHIFT}, Case{SDLK_CAPSLOCK, KeyCode::KEY_NONE}})
        EXPECT_EQ(engine::keyCodeFromSdl(c.sdl), c.engine) << SDL_GetKeyName(c.sdl);
}

TEST_F(InputTest, QuitAndWindowCloseEndTheRun)
{
    // Shows that polling an idle queue keeps the run going, so the false below comes from the quit
    // event.
    EXPECT_TRUE(backend().pollEvents());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(backend().pollEvents());
}

TEST_F(InputTest, HidingAndShowingTheWindowCallTheLifecycleOnce)
{
    std::vector<std::string> calls;
    backend().setLifecycleCallbacks([&calls] { calls.push_back("background"); },
                                    [&calls] { calls.push_back("foreground"); });
    // Already in the foreground, so this calls nothing. Minimizing then reports the background and
    // the hide after it adds nothing; restoring reports the foreground and the last show adds
    // nothing.
    windowEvent(SDL_WINDOWEVENT_SHOWN);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_HIDDEN);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_SHOWN);
    EXPECT_EQ(calls, (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(InputTest, GoingToTheBackgroundCancelsAHeldTouch)
{
    int cancelled = 0;
    auto* touch = engine::EventListenerTouchOneByOne::create();
    // Returning true claims the touch; a listener that does not claim it gets no cancel.
    touch->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    touch->onTouchCancelled = [&cancelled](engine::Touch*, engine::Event*) { ++cancelled; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(touch, -1);
    // Pressed with no release, so the touch is still held when the window is minimized.
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 30);
    backend().pollEvents();
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(cancelled, 1);
}

}  // namespace
}  // namespace td::test
