#pragma once
// A scene that keeps its layers in a stack of levels: the way every screen shows its windows.
//
// Level 0 holds the main layer. pushLayer adds a window: a plain push joins the top level, an exclusive
// push starts a new level, dims what lies below with a fading shadow and pauses the layers of the level
// below (no touches, keys, actions or timers) until the window goes. A window closes by leaving the
// scene in any way (removed by code, by a RemoveSelf action, by the back key...): the stack notices,
// and when the window's level empties, the level below runs again and the shadow fades out.
//
// The covered levels being paused, the back key reaches the top level's windows only.
#include <deque>

#include "engine/base/Types.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "ml/IntrusivePtr.h"
#include "ml/ScreenLayout.h"

namespace engine
{
class Sprite;
}

class SmartScene : public engine::Scene, public ScreenLayout::Fitting
{
public:
    enum PushLayerMode
    {
        // Exclusive as the caller asks.
        PUSH_AS_ASKED = 0,
        PUSH_ALL_EXCLUSIVE = 1,
        PUSH_NONE_EXCLUSIVE = 2,
    };

    using Layers = std::deque<IntrusivePtr<engine::Layer>>;

    TD_DECLARE_CREATE(SmartScene)
    SmartScene();
    ~SmartScene() override;

    bool init() override;
    // `mainLayer` may be null.
    bool init(engine::Layer* mainLayer);

    // `waitShadow` (exclusive pushes only): the layer appears once the shadow has faded in.
    void pushLayer(engine::Layer* layer, bool exclusive = false, bool waitShadow = false);
    // Closes every window and puts the layer (or nothing) in place of the main layer.
    void resetMainLayer(engine::Layer* layer);
    engine::Layer* getMainLayer() const { return _mainLayer.ptr(); }

    size_t getLevelsCount() const { return _stack.size(); }
    // The layers of a level, in push order.
    const Layers& getLevel(size_t index) const { return _stack.at(index).layers; }
    bool isStable() const { return _stable; }

    // The back-layer opacity that the shadows fade to (204 unless configured), for every scene.
    static void setOpacityBackLayer(int opacity);
    static int getOpacityBackLayer();

    // Empties the stack and removes every child; no main layer is left.
    virtual void clearStack();
    virtual void onLayerPushed(engine::Layer* layer) {}
    virtual void onLayerPoped(engine::Layer* layer) {}
    virtual const std::string& getShadowResource() const { return _shadowResource; }
    virtual void setShadowResource(const std::string& path) { _shadowResource = path; }
    virtual float getDurationShadowFade() const { return _durationShadowFade; }
    virtual void setDurationShadowFade(float seconds) { _durationShadowFade = seconds; }
    virtual float getOpacityShadowFade() const { return _opacityShadowFade; }
    virtual void setOpacityShadowFade(float opacity) { _opacityShadowFade = opacity; }
    virtual const engine::Color3B& getColorShadow() const { return _colorShadow; }
    virtual void setColorShadow(const engine::Color3B& color) { _colorShadow = color; }
    virtual PushLayerMode getPushMode() const { return _pushMode; }
    virtual void setPushMode(PushLayerMode mode) { _pushMode = mode; }
    void setShadowEnabled(bool on) { _shadowEnabled = on; }
    bool isShadowEnabled() const { return _shadowEnabled; }

    // Only the top level runs. A scene made for another design size is laid out again first.
    void onEnter() override;
    // The shadows cover the new screen.
    void fitScreen(const engine::Size& before, const engine::Size& after) override;
    void onExit() override;
    // A window leaving the scene closes.
    void removeChild(engine::Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

protected:
    // A window left the scene: it leaves its level; an emptied level goes with its shadow.
    void on_layerClosed(engine::Layer* layer);

private:
    struct Level
    {
        Layers layers;
        // The dimming under the level's first window; none for level 0 or with shadows off.
        IntrusivePtr<engine::Sprite> shadow;
    };
    // An exclusive push waiting for its shadow, shown meanwhile by an empty placeholder.
    struct TempLayerData
    {
        IntrusivePtr<engine::Layer> layer;
        IntrusivePtr<engine::Layer> placeholder;
        bool exclusive = false;
        // The placeholder's shadow on its way to the waiting layer.
        IntrusivePtr<engine::Sprite> shadow;
    };

    void pushNow(engine::Layer* layer, bool exclusive, bool withShadow);
    void pushWaiting(engine::Layer* layer);
    void onShadowAppeared(engine::Sprite* shadow);
    void letBlurredLayerAbsorb(engine::Sprite* shadow);
    void closeLevel(size_t index, engine::Layer* lastLayer);
    IntrusivePtr<engine::Sprite> pushShadow();
    static void coverScreen(engine::Sprite& shadow, const engine::Size& design);
    void popShadow(engine::Sprite* shadow);
    void setLevelRunning(const Layers& layers, bool running);
    bool isInStack(const engine::Layer* layer) const;

    IntrusivePtr<engine::Layer> _mainLayer;
    bool _shadowEnabled = true;
    bool _stable = true;
    TempLayerData _tempLayerData;
    std::deque<Level> _stack;
    std::string _shadowResource;
    float _durationShadowFade = 0.2f;
    float _opacityShadowFade = 128.f;
    engine::Color3B _colorShadow = engine::Color3B::BLACK;
    PushLayerMode _pushMode = PUSH_AS_ASKED;
    // Set while a waiting push replaces its placeholder.
    bool _finishingWait = false;
};
