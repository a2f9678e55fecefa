/*
 * Checks a LayerExt as a screen: its appearance and disappearance lists, the callbacks it resolves
 * from text, the requests it sends, the back key and the waiting overlay. Most tests build a
 * detached layer from inline XML, add it to the fixture's running scene, trigger one thing and
 * then call step(), since a closing layer leaves its scene on a later step and not inside the
 * call. CountEvent tallies show which event lists ran. The overlay tests run a SmartScene in place
 * of the plain scene, because the overlay goes up as one more level above the screen.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/InputInjector.h"
#include "engine/network/FakeHttpTransport.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/node/Scene.h"
#include "ml/Config.h"
#include "ml/LayerExt.h"
#include "ml/SmartScene.h"
#include "platform/DesktopPlatform.h"
#include "tests/ml_nodeext/NodeExtTest.h"

namespace
{

using td::test::CountEvent;

class LayerExtTest : public td::test::NodeExtTest
{
protected:
    // A layer of the description, not yet in a scene.
    IntrusivePtr<LayerExt> layer(const std::string& events = "")
    {
        IntrusivePtr<LayerExt> result = LayerExt::create();
        result->setName("window");
        // With the default empty text the events element has no lists, so the layer shows its
        // built-in behaviour.
        result->load(xml("<window><events>" + events + "</events></window>"));
        return result;
    }
    // A failed ASSERT_TRUE returns from this helper only: the empty callback is not invoked, and
    // the calling test goes on with its next line.
    static void call(const NodeExt::Callback& callback)
    {
        ASSERT_TRUE(callback);
        callback(nullptr);
    }
};

TEST_F(LayerExtTest, AppearanceRunsOnTheFirstEntryOnly)
{
    IntrusivePtr<LayerExt> window = layer(R"(<a name="appearance"><testcount name="appear"/></a>)");
    EXPECT_EQ(CountEvent::counts()["appear"], 0);

    scene()->addChild(window);
    // Removing without cleanup and adding again gives the same layer a second entry. The list must
    // not run again, so the count stays at 1.
    window->removeFromParentAndCleanup(false);
    scene()->addChild(window);

    EXPECT_EQ(CountEvent::counts()["appear"], 1);
}

TEST_F(LayerExtTest, DisappearanceWithoutAListRemovesTheLayerOnTheNextStep)
{
    IntrusivePtr<LayerExt> window = layer();
    scene()->addChild(window);

    window->disappearance();
    // The layer is still attached right after the call. Code that runs between disappearance() and
    // the next step can still reach its parent.
    EXPECT_EQ(window->getParent(), scene());
    step();
    EXPECT_EQ(window->getParent(), nullptr);
}

TEST_F(LayerExtTest, DisappearanceRunsItsListInstead)
{
    IntrusivePtr<LayerExt> window = layer(R"(<d name="disappearance"><testcount name="gone"/></d>)");
    scene()->addChild(window);

    // A layer with its own disappearance list is not removed by the call. The list takes the place
    // of the removal, so here, where it only counts, the layer is still in the scene after the
    // step.
    window->disappearance();
    step();

    EXPECT_EQ(CountEvent::counts()["gone"], 1);
    EXPECT_EQ(window->getParent(), scene());
}

TEST_F(LayerExtTest, CloseDisappearanceAndRunEventDescriptions)
{
    IntrusivePtr<LayerExt> window = layer(R"(<p name="ping"><testcount name="ping"/></p>)");
    scene()->addChild(window);

    call(window->get_callback_by_description("runevent:ping"));
    EXPECT_EQ(CountEvent::counts()["ping"], 1);
    // Both an unknown word and a runevent without a list name resolve to an empty callback, which
    // callers have to test before they invoke it.
    EXPECT_FALSE(window->get_callback_by_description("unknown"));
    EXPECT_FALSE(window->get_callback_by_description("runevent"));

    // The layer has no disappearance list, so both words end in its removal.
    for (const char* closing : {"close", "disappearance"})
    {
        SCOPED_TRACE(closing);
        // The first pass took the layer out of the scene, so the second has to put it back before
        // it can be closed again.
        if (!window->getParent())
            scene()->addChild(window);
        call(window->get_callback_by_description(closing));
        step();
        EXPECT_EQ(window->getParent(), nullptr);
    }
}

TEST_F(LayerExtTest, OpenUrlOpensTheConfiguredAddressReadWhenResolved)
{
    // The address is looked up when the description is resolved. The change made after that must
    // not reach the callback, which still opens the first address.
    Config::shared().set("site", "https://example.org/game");
    IntrusivePtr<LayerExt> window = layer();
    NodeExt::Callback site = window->get_callback_by_description("openurl:site");
    // A key that is not configured still gives a callback. It calls the platform with an empty
    // address, which is why the second expected entry ends after the space.
    NodeExt::Callback missing = window->get_callback_by_description("openurl:nokey");
    Config::shared().set("site", "https://example.org/changed");

    call(site);
    call(missing);

    EXPECT_EQ(platform().calls(), (std::vector<std::string>{"openUrl https://example.org/game", "openUrl "}));
}

TEST_F(LayerExtTest, PopScenePopsTheRunningScene)
{
    // Called for its side effect: it puts a first scene on screen, so that the pushed one has a
    // scene below it to return to. The count goes from 2 to 1.
    scene();
    engine::Director* director = engine::Director::getInstance();
    director->pushScene(engine::Scene::create());
    step();
    ASSERT_EQ(director->getSceneCount(), 2u);

    // The layer is never added to a scene. As a temporary it lives until the end of this
    // statement, so it still exists while its callback runs.
    call(layer()->get_callback_by_description("popscene"));
    step();

    EXPECT_EQ(director->getSceneCount(), 1u);
}

TEST_F(LayerExtTest, AClosedScreensRequestsEndWithoutTheirCallbacks)
{
    // The fake transport answers from memory and counts what it received, so a request that was
    // sent can be told apart from one whose callback ran.
    auto fake = std::make_shared<engine::FakeHttpTransport>();
    fake->respond("http://game.test/lobby", 200, "{}");
    engine::HttpClient::getInstance()->setTransport(fake);
    int answered = 0;
    auto ask = [&answered](LayerExt& screen)
    {
        engine::HttpRequest* request = engine::HttpRequest::create();
        request->setUrl("http://game.test/lobby");
        request->setResponseCallback([&answered](engine::HttpClient*, engine::HttpResponse*) { ++answered; });
        screen.requests().send(request);
    };
    IntrusivePtr<LayerExt> open = layer();
    ask(*open);
    IntrusivePtr<LayerExt> closed = layer();
    ask(*closed);
    // Drops the only reference before the step that delivers the answers. Both requests reach the
    // transport, so it counts 2, but only the layer that is still open gets its callback, so
    // answered is 1.
    closed.reset();
    step();
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(fake->receivedCount(), 2u);
    // Ends the client that holds the fake transport, so that neither carries over into the next
    // test.
    engine::HttpClient::destroyInstance();
}

TEST_F(LayerExtTest, TheBackKeyClosesARunningLayerThatAskedForIt)
{
    IntrusivePtr<LayerExt> window = layer();
    scene()->addChild(window);
    window->setDisapparanceOnBackButton();
    // Asking twice must not register a second listener; the count of 1 below checks this.
    window->setDisapparanceOnBackButton();
    auto& input = engine::InputInjector::current();

    EXPECT_EQ(engine::Director::getInstance()->getEventDispatcher()->getListenersForTarget(window).size(),
              1u);
    // A key press leaves the layer where it is. The later release of KEY_BACK is what removes it,
    // again on the following step.
    input.keyPressed(engine::EventKeyboard::KeyCode::KEY_ESCAPE);
    step();
    EXPECT_EQ(window->getParent(), scene()) << "only the release closes";
    input.keyReleased(engine::EventKeyboard::KeyCode::KEY_BACK);
    step();
    EXPECT_EQ(window->getParent(), nullptr);
}

TEST_F(LayerExtTest, TheWaitingOverlayNeedsItsImageAndASmartScene)
{
    IntrusivePtr<LayerExt> window = layer();
    scene()->addChild(window);
    td::test::LogCapture log;

    // The overlay has not been prepared yet, so the push ends with a log line. Once the image is
    // set, the same push gets as far as the scene check and fails there, because the fixture's
    // scene is a plain Scene.
    window->pushBlockLayer(true, 1.f);
    EXPECT_TRUE(log.contains("LayerExt::pushBlockLayer: layer [window] has no waiting overlay"));

    writePng("images/wait.png");
    window->initBlockLayer("images/wait.png");
    window->pushBlockLayer(true, 1.f);
    EXPECT_TRUE(log.contains("LayerExt::pushBlockLayer: layer [window] is not in a SmartScene"));
    EXPECT_EQ(window->getSmartScene(), nullptr);
}

// A screen in a running SmartScene, with its waiting overlay prepared.
class WaitingOverlayTest : public LayerExtTest
{
protected:
    void SetUp() override
    {
        // The base set-up creates the resource folder, so it has to run before the images are
        // written. The overlay is prepared last, when its image exists and the screen is already
        // running.
        LayerExtTest::SetUp();
        writePng("images/square.png");
        writePng("images/wait.png");
        screen = layer();
        smart = SmartScene::create(screen.ptr());
        engine::Director::getInstance()->runWithScene(smart);
        step();
        screen->initBlockLayer("images/wait.png");
    }
    // The overlay: the scene's child above the screen that is no shadow.
    engine::Node* overlay() const
    {
        for (engine::Node* child : smart->getChildren())
            if (child != screen.ptr() && child->getName() != "shadow")
                return child;
        return nullptr;
    }
    // Valid only while the overlay is up, since overlay() returns null otherwise and the result is
    // used unchecked.
    engine::Node* image() const { return overlay()->getChildren().front(); }
    // Runs frames of a quarter second: 1.5 gives 6 frames. The cast drops any remainder, so pass
    // multiples of 0.25.
    void seconds(float s) { step(static_cast<int>(s * 4.f), 0.25f); }

    IntrusivePtr<LayerExt> screen;
    IntrusivePtr<SmartScene> smart;
};

TEST_F(WaitingOverlayTest, ItCoversTheScreenUntilItsTimeOut)
{
    screen->pushBlockLayer(true, 2.f);
    step();
    ASSERT_NE(overlay(), nullptr);
    // The screen and the overlay count as one level each; the time-out brings the count back to 1.
    EXPECT_EQ(smart->getLevelsCount(), 2u);
    EXPECT_FALSE(screen->isRunning()) << "the screen below is paused";
    EXPECT_TRUE(image()->isVisible());
    EXPECT_EQ(image()->getNumberOfRunningActions(), 1u) << "the spin";
    EXPECT_EQ(image()->getPosition(), engine::Vec2(512.f, 384.f));

    seconds(2.f);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(smart->getLevelsCount(), 1u);
    EXPECT_TRUE(screen->isRunning());
}

// The overlay already up is not added a second time; its time-out starts again.
TEST_F(WaitingOverlayTest, APushWhileItIsUpRestartsTheTimeOut)
{
    // The first push would end at 2 s. The second, at 1 s, moves the end to 3 s, so the overlay is
    // still there at 2.5 s and gone at 3 s.
    screen->pushBlockLayer(true, 2.f);
    seconds(1.f);
    screen->pushBlockLayer(true, 2.f);
    EXPECT_EQ(smart->getLevelsCount(), 2u);
    EXPECT_EQ(image()->getNumberOfRunningActions(), 1u) << "one spin";

    seconds(1.5f);
    EXPECT_NE(overlay(), nullptr) << "the first time-out no longer applies";
    seconds(0.5f);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(smart->getLevelsCount(), 1u);
}

TEST_F(WaitingOverlayTest, TheImageCanBeHiddenAndThePopIsImmediate)
{
    // With false the overlay still goes up and covers the screen, but its image is hidden and gets
    // no spin.
    screen->pushBlockLayer(false, 5.f);
    step();
    EXPECT_FALSE(image()->isVisible());
    EXPECT_EQ(image()->getNumberOfRunningActions(), 0u);

    // Unlike a layer's own disappearance, the pop detaches the overlay within the call. The screen
    // is checked for running again only after a step.
    screen->popBlockLayer();
    EXPECT_EQ(overlay(), nullptr);
    step();
    EXPECT_TRUE(screen->isRunning());
    EXPECT_EQ(screen->getSmartScene(), smart.ptr());
}

}  // namespace
