/*
 * Gives a layer its life cycle: the first onEnter() starts the "appearance" events, closing starts
 * the "disappearance" events, and _inputGate holds input back for as long as their longest finite
 * action. Callback descriptions, the back key and direct calls all close the layer through
 * disappearance(). The waiting overlay is a separate LayerExt, prepared once by initBlockLayer()
 * and then pushed onto the SmartScene and removed as often as needed.
 */
#include "ml/LayerExt.h"

#include <algorithm>

#include "engine/action/DelayTime.h"
#include "engine/action/FiniteTimeAction.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/node/Scene.h"
#include "engine/sprite/Sprite.h"
#include "ml/Config.h"
#include "ml/ImageManager.h"
#include "ml/SmartScene.h"
#include "ml/events/EventAction.h"
#include "ml/events/EventsList.h"
#include "platform/PlatformServices.h"

namespace
{
bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}
}  // namespace

LayerExt::LayerExt() = default;

LayerExt::~LayerExt() = default;

bool LayerExt::init()
{
    return engine::Layer::init() && NodeExt::init();
}

// The prefix is cut off to get the argument: "runevent:show" runs the list "show". Descriptions
// not matched here go on to NodeExt. Callbacks that capture the layer hold a plain pointer, so
// they must not be called after it is destroyed.
NodeExt::Callback LayerExt::get_callback_by_description(const std::string& description)
{
    static const std::string kRunEvent = "runevent:";
    static const std::string kOpenUrl = "openurl:";
    if (description == "close" || description == "disappearance")
        return [this](engine::Ref*) { disappearance(); };
    if (startsWith(description, kRunEvent))
    {
        std::string name = description.substr(kRunEvent.size());
        return [this, name](engine::Ref*) { runEvent(name); };
    }
    if (startsWith(description, kOpenUrl))
    {
        // The address is read from the configuration when the callback is built, so a later change
        // of the key does not reach it.
        std::string url = Config::shared().get(description.substr(kOpenUrl.size()));
        return [url](engine::Ref*) { platform::PlatformServices::shared().openUrl(url); };
    }
    if (description == "popscene")
        return [](engine::Ref*) { engine::Director::getInstance()->popScene(); };
    return NodeExt::get_callback_by_description(description);
}

void LayerExt::appearance()
{
    if (runEvent("appearance"))
        _inputGate.closeFor(getEventDuration("appearance"));
}

void LayerExt::disappearance()
{
    // With a "disappearance" list, removing the layer is left to that list; RemoveSelf is run here
    // just for a layer without one.
    if (runEvent("disappearance"))
        _inputGate.closeFor(getEventDuration("disappearance"));
    else
        runAction(engine::RemoveSelf::create());
}

void LayerExt::onExit()
{
    _inputGate.open();
    engine::Layer::onExit();
}

float LayerExt::getEventDuration(const std::string& name)
{
    auto list = _events.find(name);
    if (list == _events.end())
        return 0.f;
    // The actions are taken to run side by side, so the longest counts and not the sum: 0.3 s and
    // 0.5 s give 0.5 s.
    float longest = 0.f;
    for (const IntrusivePtr<EventBase>& event : list->second->events())
    {
        auto* run = dynamic_cast<EventAction*>(event.ptr());
        if (!run || !run->starts())
            continue;
        auto* action = dynamic_cast<engine::FiniteTimeAction*>(getAction(run->getActionName()));
        if (action)
            longest = std::max(longest, action->getDuration());
    }
    return longest;
}

void LayerExt::onEnter()
{
    engine::Layer::onEnter();
    if (!_firstEntry)
        return;
    // Cleared before appearance() runs, so entering again, for example after a scene above is
    // popped, does not replay the list.
    _firstEntry = false;
    appearance();
}

SmartScene* LayerExt::getSmartScene() const
{
    return dynamic_cast<SmartScene*>(getScene());
}

void LayerExt::setDisapparanceOnBackButton()
{
    // A second listener would call disappearance() twice for one key release.
    if (_closesOnBackKey)
        return;
    _closesOnBackKey = true;
    // The listener goes with the node: the node's destruction removes it.
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](engine::EventKeyboard::KeyCode key, engine::Event*)
    {
        if (key == engine::EventKeyboard::KeyCode::KEY_ESCAPE ||
            key == engine::EventKeyboard::KeyCode::KEY_BACK)
            disappearance();
    };
    eventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

void LayerExt::initBlockLayer(const std::string& image)
{
    IntrusivePtr<engine::Sprite> sprite = ImageManager::sprite(image);
    engine::Size design = engine::Director::getInstance()->getWinSize();
    sprite->setPosition(design.width / 2, design.height / 2);
    _blockLayer = LayerExt::create();
    _blockLayer->addChild(sprite);
    _blockImage = sprite.ptr();
    // This spin is a template that is not run itself; pushBlockLayer() runs clones of it.
    _blockSpin = engine::RepeatForever::create(engine::RotateBy::create(1.f, 360.f));
}

void LayerExt::pushBlockLayer(bool showImage, float duration)
{
    if (!_blockLayer)
    {
        engine::log(
            "LayerExt::pushBlockLayer: layer [%s] has no waiting overlay (initBlockLayer first); not shown",
            getName().c_str());
        return;
    }
    SmartScene* scene = getSmartScene();
    if (!scene)
    {
        engine::log("LayerExt::pushBlockLayer: layer [%s] is not in a SmartScene; overlay not shown",
                    getName().c_str());
        return;
    }
    // Tags: the spin copy and the time-out carry the serial numbers of their sources.
    const int spinTag = _blockSpin->getID();
    const int timeoutTag = _blockLayer->getID();
    // The old spin is stopped first, since two running together would turn the image at 720
    // degrees a second.
    _blockImage->stopActionByTag(spinTag);
    _blockImage->setVisible(showImage);
    if (showImage)
    {
        engine::Action* spin = _blockSpin->clone();
        spin->setTag(spinTag);
        _blockImage->runAction(spin);
    }
    // An overlay that already has a parent must not be added again, so its old time-out alone is
    // stopped. Pushed for 5 s and again for 5 s after 3 s, it leaves 8 s after the first push.
    if (_blockLayer->getParent())
        _blockLayer->stopActionByTag(timeoutTag);
    else
        scene->pushLayer(_blockLayer, true, false);
    engine::Action* timeout =
        engine::Sequence::create(engine::DelayTime::create(duration), engine::RemoveSelf::create(true));
    timeout->setTag(timeoutTag);
    _blockLayer->runAction(timeout);
}

void LayerExt::popBlockLayer()
{
    // _blockLayer keeps its reference after the removal, so the same overlay can be pushed again.
    if (_blockLayer)
        _blockLayer->removeFromParent();
}
