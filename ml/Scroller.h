#pragma once
// The pan-and-pinch controller of a large content (the battle map): the layer is the content's holder.
// One finger pans, two fingers zoom around their midpoint (when zoom is enabled), the mouse wheel zooms
// around the cursor, and on desktops the cursor near a window edge pans (mouse hover). The layer never
// shows anything beyond the content: its position and scale are kept so that the content covers the
// visible window.
//
// The owning screen hands its touches to touchesBegan/Moved/Ended, which report whether the gesture has
// gone far enough (more than 50 units, or a change of finger distance of more than 50) to count as a
// scroll rather than a tap.
#include <vector>

#include "engine/base/Types.h"
#include "engine/node/Layer.h"
#include "ml/IntrusivePtr.h"

namespace engine
{
class Event;
class EventListenerMouse;
class EventListenerTouchAllAtOnce;
class EventMouse;
class Touch;
}  // namespace engine

class Scroller : public engine::Layer
{
public:
    TD_DECLARE_CREATE(Scroller)
    Scroller();
    ~Scroller() override;

    // Takes the node's scale and position as the wanted ones; registers the touch and mouse listeners.
    bool init() override;

    bool touchesBegan(const std::vector<engine::Touch*>& touches);
    bool touchesMoved(const std::vector<engine::Touch*>& touches);
    bool touchesEnded(const std::vector<engine::Touch*>& touches);
    void touchesCancelled();
    void touchesCancelled(const std::vector<engine::Touch*>& touches);

    void setContent(const engine::Size& size) { _content = size; }
    const engine::Size& getContent() const { return _content; }
    // Also the layer's content size.
    void setVisibled(const engine::Size& size);
    const engine::Size& getVisibled() const { return _visible; }
    void setMaxScale(float scale) { _maxScale = scale; }
    float getMaxScale() const { return _maxScale; }
    // Pinch and wheel zoom.
    void enableScroller(bool on) { _zoomEnabled = on; }
    bool isScrollerEnabled() const { return _zoomEnabled; }
    // The wanted scale (fitted) and position, scaled around `pivot` (in the parent's coordinates) so
    // that the pivot stays where it is.
    void setScroll(float scale, const engine::Vec2& pivot);
    void setScrollPosition(const engine::Vec2& position) { _scrollPosition = position; }
    const engine::Vec2& getScrollPosition() const { return _scrollPosition; }
    void setScrollScale(float scale) { _scrollScale = scale; }
    float getScrollScale() const { return _scrollScale; }
    void enableMouseHover() { setMouseHoverEnabled(true); }
    void disableMouseHover() { setMouseHoverEnabled(false); }
    // The position clamped so that the content, at the layer's current scale, covers the visible window.
    engine::Vec2 fitPosition(const engine::Vec2& position) const;
    // Between the scale at which the content just covers the window and the maximum scale.
    float fitScale(float scale) const;

    // 0 no finger, 1 panning, 2 pinching.
    int getTouchState() const { return _touchState; }
    const engine::Vec2& getHoverDirection() const { return _hoverDirection; }

    virtual float getVelocity() const { return _velocity; }
    virtual void setVelocity(float velocity) { _velocity = velocity; }
    virtual float getBorder() const { return _border; }
    virtual void setBorder(float border) { _border = border; }
    virtual bool getMouseHoverEnabled() const { return _mouseHoverEnabled; }
    virtual void setMouseHoverEnabled(bool on) { _mouseHoverEnabled = on; }

    // Fitted, and kept as the wanted position.
    void setPosition(const engine::Vec2& position) override;
    using engine::Layer::setPosition;
    void onEnter() override;
    void onExit() override;
    // The layer takes the wanted scale, moves by hover and keys, and takes the wanted position.
    void update(float dt) override;

protected:
    // The multi-touch handlers of the layer's own listener; the owning screen routes touches instead.
    virtual void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) {}
    virtual void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) {}
    virtual void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) {}
    virtual void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event) {}

private:
    engine::Vec2 fitPosition(const engine::Vec2& position, float scale) const;
    void forgetTouches();
    void onMouseScroll(engine::EventMouse* event);
    void onMouseMove(const engine::Vec2& cursor);

    int _touchState = 0;
    bool _moved = false;
    IntrusivePtr<engine::Touch> _touchA;
    IntrusivePtr<engine::Touch> _touchB;
    engine::Vec2 _locationA;
    engine::Vec2 _locationB;
    float _distance = 0.f;
    float _startDistance = 0.f;
    engine::Size _visible;
    engine::Size _content;
    float _maxScale = 2.f;
    engine::Vec2 _startPosition;
    engine::Vec2 _scrollPosition;
    float _scrollScale = 1.f;
    bool _zoomEnabled = false;
    bool _mousePressed = false;
    engine::Vec2 _hoverDirection;
    engine::Vec2 _keyboardDirection;
    engine::Size _windowSize;
    float _velocity = 300.f;
    float _border = 20.f;
    bool _mouseHoverEnabled = false;
    IntrusivePtr<engine::EventListenerTouchAllAtOnce> _touchListener;
    IntrusivePtr<engine::EventListenerMouse> _mouseListener;
};
