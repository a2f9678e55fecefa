#pragma once
// A hint overlay (a hand pointing at a button, a text bubble, a dimmed screen) built from its XML file.
// Besides the usual node properties it reads:
//   pos             moves the overlay by the point (relative to where it stands)
//   autopos         moves it by the place of the node at that path of the running scene (the screen's
//                   centre when there is none), so a hand drawn at the overlay's origin points at it
//   parent          makes it a child of the node at that path of the running scene
//   fit             the child of that name is kept on the screen once the overlay is built: moved
//                   below the overlay's other children when there is no room above, then sideways
//   clearof         with fit: the child is also kept off what the node at that path of the running
//                   scene draws (the battle's score bar, say)
//   asblockinglayer pushed onto the running scene as a window: what lies below waits
//   closebytap      yes: taps close it; counttapforclose: how many (0 stops listening)
//   nexttutorial    the tutorial to open when this one closes
//   setlevelsscore, selecthero, resetheroskills, herominlevel: set up the battle or the hero for what
//                   the tutorial shows
// Its callbacks "confirm_tutorial_yes" / "confirm_tutorial_no" keep or switch off all tutorials.
#include <string>

#include "ml/IntrusivePtr.h"
#include "ml/LayerExt.h"

namespace engine
{
class EventListenerTouchAllAtOnce;
class Touch;
}  // namespace engine

class Tutorial : public LayerExt
{
public:
    // Property ids booked with the loader.
    enum Property
    {
        kAutoPos = 400,
        kParent,
        kAsBlockingLayer,
        kCloseByTap,
        kCountTapForClose,
        kNextTutorial,
        kSetLevelsScore,
        kSelectHero,
        kResetHeroSkills,
        kHeroMinLevel,
        kFit,
        kClearOf,
    };
    // Drawn above the content of the node it is attached to.
    static constexpr int kZOrder = 100;

    TD_DECLARE_CREATE(Tutorial)
    Tutorial();
    ~Tutorial() override;

    static void bookProperties();

    bool init(const std::string& filename);
    bool setProperty(int intproperty, const std::string& value) override;
    Callback get_callback_by_description(const std::string& description) override;

    void enter() { runEvent("onenter"); }
    void exit() { runEvent("onexit"); }
    const std::string& next() const { return _next; }
    int getTapsToClose() const { return _tapsToClose; }
    bool isListeningTouches() const { return _touchListener != nullptr; }
    void listenTouches();
    void unlistenTouches();
    void cb_confirmTutorial(engine::Ref* sender, bool answer);

private:
    void moveBy(const engine::Vec2& delta);
    void placeAt(const std::string& path);
    void attachTo(const std::string& path);
    void pushAsBlockingLayer();
    void fitOnScreen();
    void setTapsToClose(int taps);
    void raiseFirstHero(int level);
    void onTouchesEnded(const std::vector<engine::Touch*>& touches);

    int _tapsToClose = 1;
    std::string _next;
    std::string _fit;
    std::string _clearOf;
    IntrusivePtr<engine::EventListenerTouchAllAtOnce> _touchListener;
};
