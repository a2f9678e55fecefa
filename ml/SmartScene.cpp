/*
 * Keeps the stack of window levels in step with the scene's children. A push records the layer in
 * the stack, adds it as a child, then pauses and dims what it covers. Closing runs the other way:
 * the removeChild() override passes the layer to on_layerClosed(), and closeLevel() drops an
 * emptied level and resumes the one below. While _stable is false the scene is itself entering or
 * exiting layers, and on_layerClosed() ignores closures. A push that waits is finished by
 * onShadowAppeared(), called at the end of the shadow's fade.
 */
#include "ml/SmartScene.h"

#include <algorithm>

#include "engine/action/CallFunc.h"
#include "engine/action/FadeTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/sprite/Sprite.h"
#include "ml/ImageManager.h"
#include "ml/LayerBlur.h"

namespace
{
int g_opacityBackLayer = 204;
}  // namespace

void SmartScene::setOpacityBackLayer(int opacity)
{
    int clamped = std::clamp(opacity, 0, 255);
    if (clamped != opacity)
        engine::log("SmartScene: back-layer opacity %d is outside 0..255; %d is used", opacity, clamped);
    g_opacityBackLayer = clamped;
}

int SmartScene::getOpacityBackLayer()
{
    return g_opacityBackLayer;
}

SmartScene::SmartScene() = default;

SmartScene::~SmartScene() = default;

bool SmartScene::init()
{
    return init(nullptr);
}

bool SmartScene::init(engine::Layer* mainLayer)
{
    if (!engine::Scene::init())
        return false;
    _shadowResource = "images/square.png";
    resetMainLayer(mainLayer);
    return true;
}

// --- pushing -------------------------------------------------------------------------------------------

void SmartScene::pushLayer(engine::Layer* layer, bool exclusive, bool waitShadow)
{
    TD_ASSERT(layer != nullptr);
    // The mode overrides the caller before the wait is considered, so a push forced to be
    // non-exclusive does not wait.
    if (_pushMode == PUSH_ALL_EXCLUSIVE)
        exclusive = true;
    else if (_pushMode == PUSH_NONE_EXCLUSIVE)
        exclusive = false;
    TD_ASSERT(!_stack.empty() && !_stack.back().layers.empty());
    // Without shadows there is nothing to wait for.
    if (exclusive && waitShadow && _shadowEnabled)
        pushWaiting(layer);
    else
        pushNow(layer, exclusive, true);
}

void SmartScene::pushNow(engine::Layer* layer, bool exclusive, bool withShadow)
{
    IntrusivePtr<engine::Layer> keep(layer);
    // The step of 2 leaves a free order for the shadow: over a main layer at 0 the window gets 2
    // and its shadow 1. Read before the stack changes, while back() is still the level below.
    const int z = _stack.back().layers.back()->getLocalZOrder() + 2;
    // In the stack before it enters, so that a window opened by its appearance goes above it.
    if (exclusive)
        _stack.push_back(Level{{keep}, nullptr});
    else
        _stack.back().layers.push_back(keep);
    addChild(layer, z);
    if (exclusive)
    {
        _stable = false;
        setLevelRunning(_stack[_stack.size() - 2].layers, false);
        if (_shadowEnabled && withShadow)
            _stack.back().shadow = pushShadow();
        _stable = true;
    }
    onLayerPushed(layer);
}

void SmartScene::pushWaiting(engine::Layer* layer)
{
    TD_ASSERT(!_tempLayerData.layer);
    // The placeholder opens the level at once, so the level below is paused and dimmed while the
    // real layer waits.
    IntrusivePtr<engine::Layer> placeholder(engine::Layer::create());
    _tempLayerData.layer = layer;
    _tempLayerData.placeholder = placeholder;
    _tempLayerData.exclusive = true;
    pushNow(placeholder, true, true);
}

void SmartScene::onShadowAppeared(engine::Sprite* shadow)
{
    letBlurredLayerAbsorb(shadow);
    if (!_tempLayerData.layer)
        return;
    IntrusivePtr<engine::Layer> layer = _tempLayerData.layer;
    IntrusivePtr<engine::Layer> placeholder = _tempLayerData.placeholder;
    auto level = std::find_if(
        _stack.begin(), _stack.end(),
        [&](const Level& l)
        { return std::find(l.layers.begin(), l.layers.end(), placeholder.ptr()) != l.layers.end(); });
    // Each shadow's fade ends here, so one that belongs to another level must not finish the wait.
    if (level == _stack.end() || level->shadow != shadow)
        return;
    // Tells closeLevel() to hand the placeholder's shadow over instead of fading it out, and to
    // keep the waiting data.
    _finishingWait = true;
    placeholder->removeFromParent();
    _finishingWait = false;
    IntrusivePtr<engine::Sprite> carried = std::move(_tempLayerData.shadow);
    // Cleared before the push, so that a window the layer opens as it appears can itself wait;
    // pushWaiting() asserts that no other push is waiting.
    _tempLayerData = TempLayerData();
    pushNow(layer, true, false);
    if (!carried)
        return;
    // The layer may have closed itself or opened another level while appearing. Then the top level
    // is not its own, and the shadow fades out.
    if (_stack.back().layers.front().ptr() == layer.ptr())
        _stack.back().shadow = carried;
    else
        popShadow(carried);
}

// --- shadows -------------------------------------------------------------------------------------------

// A shadow that has faded in over a level of one blurred layer stays as it is until the level above
// closes, so the layer's frozen picture can hold it.
void SmartScene::letBlurredLayerAbsorb(engine::Sprite* shadow)
{
    for (size_t i = 1; i < _stack.size(); ++i)
    {
        if (_stack[i].shadow != shadow)
            continue;
        const auto& below = _stack[i - 1].layers;
        auto* blurred = below.size() == 1 ? dynamic_cast<LayerBlur*>(below.front().ptr()) : nullptr;
        if (blurred && blurred->getIsUseBlur())
            blurred->absorbOverlay(shadow);
        return;
    }
}

// The shadow's resource is a single pixel.
void SmartScene::coverScreen(engine::Sprite& shadow, const engine::Size& design)
{
    shadow.setScale(design.width, design.height);
    shadow.setPosition(design.width / 2, design.height / 2);
}

void SmartScene::fitScreen(const engine::Size&, const engine::Size& after)
{
    for (const Level& level : _stack)
        if (level.shadow)
            coverScreen(*level.shadow, after);
    if (_tempLayerData.shadow)
        coverScreen(*_tempLayerData.shadow, after);
}

IntrusivePtr<engine::Sprite> SmartScene::pushShadow()
{
    IntrusivePtr<engine::Sprite> shadow = ImageManager::sprite(_shadowResource);
    shadow->setName("shadow");
    coverScreen(*shadow, engine::Director::getInstance()->getWinSize());
    shadow->setColor(_colorShadow);
    shadow->setOpacity(0);
    int z = 1;
    if (!_stack.empty() && !_stack.back().layers.empty())
        z = _stack.back().layers.back()->getLocalZOrder() - 1;
    addChild(shadow, z);
    engine::Sprite* raw = shadow.ptr();
    shadow->runAction(engine::Sequence::create(
        engine::FadeTo::create(_durationShadowFade, static_cast<uint8_t>(g_opacityBackLayer)),
        engine::CallFunc::create(
            [this, raw]
            {
                // A shadow that has left the scene finishes nothing.
                if (raw->getParent() == this)
                    onShadowAppeared(raw);
            })));
    return shadow;
}

void SmartScene::popShadow(engine::Sprite* shadow)
{
    if (!shadow || shadow->getParent() != this)
        return;
    // Also stops the fade-in with its callback, so a window closed early does not trigger
    // onShadowAppeared(). The fade-out starts from the opacity reached so far.
    shadow->stopAllActions();
    shadow->runAction(engine::Sequence::create(engine::FadeTo::create(_durationShadowFade, 0),
                                               engine::RemoveSelf::create()));
}

// --- closing -------------------------------------------------------------------------------------------

void SmartScene::removeChild(engine::Node* child, bool cleanup)
{
    if (!child || child->getParent() != this)
    {
        engine::Scene::removeChild(child, cleanup);
        return;
    }
    // The scene may hold the last reference, and the child is still needed after its removal.
    IntrusivePtr<engine::Node> keep(child);
    engine::Scene::removeChild(child, cleanup);
    auto* layer = dynamic_cast<engine::Layer*>(child);
    if (layer && layer != _mainLayer.ptr() && isInStack(layer))
        on_layerClosed(layer);
}

void SmartScene::removeAllChildrenWithCleanup(bool cleanup)
{
    // Goes through removeChild() so that windows close properly, and takes the last child anew
    // each time because closing one can change the list.
    while (!_children.empty())
        removeChild(_children.back(), cleanup);
}

void SmartScene::on_layerClosed(engine::Layer* layer)
{
    if (!_stable)
        return;
    IntrusivePtr<engine::Layer> keep(layer);
    for (size_t i = 0; i < _stack.size(); ++i)
    {
        Layers& layers = _stack[i].layers;
        auto it = std::find(layers.begin(), layers.end(), layer);
        if (it == layers.end())
            continue;
        layers.erase(it);
        if (layers.empty() && i > 0)
            closeLevel(i, layer);
        break;
    }
    onLayerPoped(layer);
}

// An emptied level below the top goes too: its shadow would stay, and closing the top level later would
// resume nothing.
void SmartScene::closeLevel(size_t index, engine::Layer* lastLayer)
{
    // Taken out of the stack before anything resumes. With levels main, A and B, closing A leaves
    // main paused under B; closing B then finds main at index - 1 and resumes it.
    Level level = std::move(_stack[index]);
    const bool top = index + 1 == _stack.size();
    _stack.erase(_stack.begin() + static_cast<std::ptrdiff_t>(index));
    if (top && isRunning())
    {
        _stable = false;
        setLevelRunning(_stack[index - 1].layers, true);
        _stable = true;
    }
    const bool isPlaceholder = lastLayer == _tempLayerData.placeholder.ptr();
    if (isPlaceholder && _finishingWait)
        _tempLayerData.shadow = level.shadow;
    else
        popShadow(level.shadow);
    // A placeholder closed by anything else takes its waiting window with it.
    if (isPlaceholder && !_finishingWait)
        _tempLayerData = TempLayerData();
}

void SmartScene::setLevelRunning(const Layers& layers, bool running)
{
    // A copy, because entering or leaving a layer can run code that changes the level's own list.
    Layers copy = layers;
    for (auto& layer : copy)
    {
        if (layer->getParent() != this)
            continue;
        if (running && !layer->isRunning())
            layer->onEnter();
        else if (!running && layer->isRunning())
            layer->onExit();
    }
}

bool SmartScene::isInStack(const engine::Layer* layer) const
{
    for (const Level& level : _stack)
        if (std::find(level.layers.begin(), level.layers.end(), layer) != level.layers.end())
            return true;
    return false;
}

// --- whole stack ---------------------------------------------------------------------------------------

void SmartScene::resetMainLayer(engine::Layer* layer)
{
    if (layer == _mainLayer.ptr())
        return;
    IntrusivePtr<engine::Layer> keep(layer);
    while (_stack.size() > 1)
    {
        if (_stack.back().layers.empty())
        {
            _stack.pop_back();
            continue;
        }
        IntrusivePtr<engine::Layer> window = _stack.back().layers.back();
        const bool wasStable = _stable;
        // Closures must count here: with _stable false on_layerClosed() would return at once, the
        // stack would not shrink and the loop would not end.
        _stable = true;
        if (window->getParent() == this)
            removeChild(window, true);
        else
            on_layerClosed(window);
        _stable = wasStable;
    }
    _stack.clear();
    _tempLayerData = TempLayerData();
    if (IntrusivePtr<engine::Layer> old = std::move(_mainLayer))
        old->removeFromParentAndCleanup(true);
    if (!layer)
        return;
    _mainLayer = layer;
    // In the stack before it enters, because a window pushed by its appearance needs level 0 to
    // exist.
    _stack.push_back(Level{{keep}, nullptr});
    addChild(layer, 0);
}

void SmartScene::clearStack()
{
    // Emptied first, so that the removals below find no layer in the stack: no level resumes and
    // onLayerPoped() is not called.
    _stack.clear();
    _tempLayerData = TempLayerData();
    removeAllChildren();
    _mainLayer.reset();
}

// --- entering ------------------------------------------------------------------------------------------

void SmartScene::onEnter()
{
    ScreenLayout::fit(*this);
    engine::Scene::onEnter();
    _stable = false;
    // The base class has just entered the children, covered ones included, so the levels below the
    // top are paused again.
    for (size_t i = 0; i + 1 < _stack.size(); ++i)
        setLevelRunning(_stack[i].layers, false);
    if (!_stack.empty())
        setLevelRunning(_stack.back().layers, true);
    _stable = true;
}

void SmartScene::onExit()
{
    // Closures are ignored until the scene has left, so no covered level is resumed on the way
    // out.
    _stable = false;
    if (!_stack.empty())
        setLevelRunning(_stack.back().layers, false);
    engine::Scene::onExit();
    _stable = true;
}
