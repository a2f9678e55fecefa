#pragma once
// Desktop edge scrolling of one node (the map): while the cursor stands within `border` units of an edge
// of the visible area, the node moves towards that edge at up to `velocity` units per second (the full
// speed at the very edge, none at the border), kept over the visible area by its scroll information.
// The mouse listener has the fixed priority -9999; the node moves every frame while enabled.
#include "engine/base/Types.h"
#include "engine/scheduler/SchedulerTarget.h"
#include "ml/IntrusivePtr.h"
#include "ml/ScrollTouchInfo.h"
#include "ml/Singlton.h"

namespace engine
{
class EventListenerMouse;
class Node;
}  // namespace engine

class MouseHoverScroll : public engine::SchedulerTarget, public Singlton<MouseHoverScroll>
{
public:
    // Registers the mouse listener and the per-frame update.
    void onCreate() override;

    void setNode(engine::Node* node);
    engine::Node* getNode() const { return _node.ptr(); }
    void setScroller(ScrollTouchInfo* scroller) { _scroller = scroller; }
    ScrollTouchInfo* getScroller() const { return _scroller.ptr(); }
    void setVelocity(float velocity) { _velocity = velocity; }
    float getVelocity() const { return _velocity; }
    void setBorder(float border) { _border = border; }
    float getBorder() const { return _border; }
    void enable() { _enabled = true; }
    void disable() { _enabled = false; }
    bool isEnabled() const { return _enabled; }

    // The speed factors the cursor last gave: each 1 at the low edge, -1 at the high edge.
    float getHorizontalFactor() const { return _horizontal; }
    float getVerticalFactor() const { return _vertical; }

    // Moves the node by the factors (when enabled and both the node and its scroll information are set).
    void update(float dt);

private:
    friend class Singlton<MouseHoverScroll>;
    MouseHoverScroll();
    ~MouseHoverScroll() override;
    void onMouseMove(const engine::Vec2& cursor);

    float _horizontal = 0.f;
    float _vertical = 0.f;
    engine::Size _visibleSize;
    IntrusivePtr<engine::EventListenerMouse> _listener;
    bool _enabled = true;
    IntrusivePtr<ScrollTouchInfo> _scroller;
    IntrusivePtr<engine::Node> _node;
    float _velocity = 300.f;
    float _border = 100.f;
};
