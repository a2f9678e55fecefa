/*
 * Sends keyboard, mouse and custom events through the running dispatcher and compares what the
 * listeners recorded with an exact list. Input goes in through the injector, while custom events
 * are dispatched by name. Most callbacks write into locals of the test body, so each test starts
 * with an empty record. Two tests cover listeners that are removed by type or switched off for a
 * while.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerMouse.h"
#include "tests/engine_events/EventFixture.h"

using namespace engine;

namespace
{

using Trace = std::vector<std::string>;
using Key = EventKeyboard::KeyCode;
using Button = EventMouse::MouseButton;

// Names that mean one physical key share a value; the others stay apart.
static_assert(Key::KEY_BACK == Key::KEY_ESCAPE);
// The name without a side equals the left key, so a comparison with KEY_SHIFT does not match the
// right shift. The same holds for the next two pairs.
static_assert(Key::KEY_SHIFT == Key::KEY_LEFT_SHIFT && Key::KEY_SHIFT != Key::KEY_RIGHT_SHIFT);
static_assert(Key::KEY_CTRL == Key::KEY_LEFT_CTRL && Key::KEY_CTRL != Key::KEY_RIGHT_CTRL);
static_assert(Key::KEY_ALT == Key::KEY_LEFT_ALT && Key::KEY_ALT != Key::KEY_RIGHT_ALT);
static_assert(Key::KEY_KP_ENTER != Key::KEY_RETURN);
static_assert(Key::KEY_TILDE != Key::KEY_GRAVE);
static_assert(Key::KEY_NONE != Key::KEY_ESCAPE);

using KeyMouseCustomTest = td::test::EventFixture;

// Shows that keyTyped is a press followed by a release. Escape is sent but KEY_BACK is expected,
// which matches because both names have one value.
TEST_F(KeyMouseCustomTest, KeysArriveAsPressedAndReleasedWithTheirCode)
{
    std::vector<std::pair<bool, Key>> got;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&got](Key code, Event* event)
    {
        EXPECT_TRUE(static_cast<EventKeyboard*>(event)->isPressed());
        got.emplace_back(true, code);
    };
    keys->onKeyReleased = [&got](Key code, Event*) { got.emplace_back(false, code); };
    dispatcher().addEventListenerWithSceneGraphPriority(keys, _scene);

    input().keyPressed(Key::KEY_A);
    input().keyReleased(Key::KEY_A);
    input().keyTyped(Key::KEY_ESCAPE);

    EXPECT_EQ(got,
              (std::vector<std::pair<bool, Key>>{
                  {true, Key::KEY_A}, {false, Key::KEY_A}, {true, Key::KEY_BACK}, {false, Key::KEY_BACK}}));
}

// Each event is flattened to one string holding location, delta, button and scroll. The delta is
// measured from the previous mouse location: going up at 12,25 after 10,20 gives d2,5, and the
// scroll, which takes no position, stays at 12,25 with d0,0.
TEST_F(KeyMouseCustomTest, MouseEventsCarryLocationButtonAndWheel)
{
    Trace got;
    // Returns a callback for one kind of event. The label is copied into it and the list is shared
    // by reference, so all four callbacks append to one list in arrival order.
    auto describe = [&got](const char* what)
    {
        return [&got, what](EventMouse* mouse)
        {
            Vec2 p = mouse->getLocation(), d = mouse->getDelta();
            got.push_back(std::string(what) + " " + std::to_string(int(p.x)) + "," +
                          std::to_string(int(p.y)) + " d" + std::to_string(int(d.x)) + "," +
                          std::to_string(int(d.y)) + " b" + std::to_string(int(mouse->getMouseButton())) +
                          " s" + std::to_string(int(mouse->getScrollX())) + "," +
                          std::to_string(int(mouse->getScrollY())));
        };
    };
    auto* mouse = EventListenerMouse::create();
    mouse->onMouseMove = describe("move");
    mouse->onMouseDown = describe("down");
    mouse->onMouseUp = describe("up");
    mouse->onMouseScroll = describe("scroll");
    dispatcher().addEventListenerWithFixedPriority(mouse, -9999);

    input().mouseMove(Vec2(10, 20));
    input().mouseDown(Vec2(10, 20), Button::RIGHT);
    input().mouseUp(Vec2(12, 25));
    input().mouseScroll(0, -2);
    // Frame coordinates count y from the top, so 700 in a view 768 high becomes 768 - 700 = 68.
    // The delta is then 100 - 12 = 88 and 68 - 25 = 43.
    input().frameMouse(EventMouse::MouseEventType::MOVE, Vec2(100, 700));

    EXPECT_EQ(got, (Trace{"move 10,20 d10,20 b-1 s0,0", "down 10,20 d0,0 b1 s0,0", "up 12,25 d2,5 b0 s0,0",
                          "scroll 12,25 d0,0 b-1 s0,-2", "move 100,68 d88,43 b-1 s0,0"}));
    EXPECT_EQ(input().getMouseLocation(), Vec2(100, 68));
}

// The listener on the scene is added second but hears first, ahead of the one added by name alone.
// The payload is compared by address, so the event has to hand over the very pointer given to
// dispatchCustomEvent.
TEST_F(KeyMouseCustomTest, CustomEventsReachOnlyListenersOfTheirName)
{
    Trace got;
    int payload = 42;
    dispatcher().addCustomEventListener("wave_started",
                                        [&got, &payload](EventCustom* event)
                                        {
                                            EXPECT_EQ(event->getUserData(), &payload);
                                            got.push_back("wave:" + event->getEventName());
                                        });
    auto* scoped =
        EventListenerCustom::create("wave_started", [&got](EventCustom*) { got.push_back("node"); });
    dispatcher().addEventListenerWithSceneGraphPriority(scoped, _scene);
    dispatcher().addCustomEventListener("other", [&got](EventCustom*) { got.push_back("other"); });

    dispatcher().dispatchCustomEvent("wave_started", &payload);
    EXPECT_EQ(got, (Trace{"node", "wave:wave_started"}));

    got.clear();
    // Removal by name also takes the listener bound to the scene, which is why scoped reports
    // itself unregistered below.
    dispatcher().removeCustomEventListeners("wave_started");
    dispatcher().dispatchCustomEvent("wave_started", &payload);
    dispatcher().dispatchCustomEvent("other");
    EXPECT_EQ(got, (Trace{"other"}));
    EXPECT_FALSE(scoped->isRegistered());
}

// The touch tracer writes to _trace and the others to got, so both have to be checked. Only the
// key listener survives the two removals, which leaves a count of 1.
TEST_F(KeyMouseCustomTest, RemovingByTypeLeavesTheOtherKinds)
{
    Trace got;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&got](Key, Event*) { got.push_back("key"); };
    dispatcher().addEventListenerWithFixedPriority(keys, 1);
    traceTouches(_scene, "touch");
    dispatcher().addCustomEventListener("a", [&got](EventCustom*) { got.push_back("a"); });
    dispatcher().addCustomEventListener("b", [&got](EventCustom*) { got.push_back("b"); });

    dispatcher().removeEventListenersForType(EventListener::Type::CUSTOM);
    dispatcher().removeEventListenersForType(EventListener::Type::TOUCH_ONE_BY_ONE);
    dispatcher().dispatchCustomEvent("a");
    dispatcher().dispatchCustomEvent("b");
    input().tap(Vec2());
    input().keyReleased(Key::KEY_SPACE);

    EXPECT_EQ(got, (Trace{"key"}));
    EXPECT_TRUE(_trace.empty());
    EXPECT_EQ(dispatcher().getListenerCount(), 1u);
    dispatcher().removeAllEventListeners();
    EXPECT_EQ(dispatcher().getListenerCount(), 0u);
}

// Disabling keeps the registration: the second dispatch arrives without adding the listener again.
// The count would be 2 if the first one had got through.
TEST_F(KeyMouseCustomTest, DisabledListenerIsSkipped)
{
    int calls = 0;
    EventListenerCustom* listener =
        dispatcher().addCustomEventListener("x", [&calls](EventCustom*) { ++calls; });
    listener->setEnabled(false);
    dispatcher().dispatchCustomEvent("x");
    listener->setEnabled(true);
    dispatcher().dispatchCustomEvent("x");
    EXPECT_EQ(calls, 1);
}

}  // namespace
