#pragma once
// The marker of the next wave at the start of its road: it appears a little before the wave is due,
// sits at the screen edge (pointing out) when the road starts off screen, fills its ring while the
// wave's countdown runs and calls the wave when the ring is full. Tapping it calls the wave at once,
// and the sooner, the more building money it pays (the callback gets the seconds since it was made).
#include <functional>

#include "engine/menu/Menu.h"
#include "engine/sprite/ProgressTimer.h"
#include "ml/IntrusivePtr.h"
#include "ml/MenuItem.h"

class GameLayer;

class WaveIcon : public engine::Menu
{
public:
    using Callback = std::function<void(WaveIcon* icon, float elapsed, float duration)>;
    // How far from the screen edges the icon stays.
    static constexpr float kMarginX = 150;
    static constexpr float kMarginY = 120;

    TD_DECLARE_CREATE(WaveIcon)
    WaveIcon();
    ~WaveIcon() override;

    // `delay`: the wave's countdown; the icon shows min(delay, cooldown) seconds after it was made.
    bool init(GameLayer* layer, const engine::Point& mapPosition, float delay, float cooldown,
              const Callback& callback, unsigned routeType);
    // One step of the countdown: the layer runs it with the board's fixed steps.
    void update(float dt) override;
    // Calls the callback (the wave starts).
    void on_click(engine::Ref* sender);
    // Shows the icon at once when it waits for its time to appear.
    void setActive(bool on);

    float getElapsed() const { return _elapsed; }
    float getShowAfter() const { return _showAfter; }
    float getDuration() const { return _duration; }
    mlMenuItem* getIcon() const { return _icon.ptr(); }
    engine::Node* getArrow() const { return _arrowHolder.ptr(); }
    engine::ProgressTimer* getRing() const { return _ring.ptr(); }
    const engine::Point& getMapPosition() const { return _mapPosition; }

private:
    void build(unsigned routeType);
    void place();
    void startCountdown();

    GameLayer* _layer = nullptr;
    IntrusivePtr<engine::Node> _arrowHolder;
    IntrusivePtr<mlMenuItem> _icon;
    IntrusivePtr<engine::ProgressTimer> _ring;
    Callback _callback;
    engine::Point _mapPosition;
    float _elapsed = 0;
    float _showAfter = 0;
    float _duration = 0;
    bool _countdownStarted = false;
    float _countdownStart = 0;
    // Set once the wave was called: a full ring or a tap calls it only once.
    bool _clicked = false;
};
