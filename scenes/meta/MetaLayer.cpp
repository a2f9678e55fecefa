/*
 * Gives the meta-game windows a common life cycle and shortcuts to their nodes. pushOnRunningScene
 * hands a window to the running scene, appearance plays its sound and secures a currency bar, and
 * disappearance undoes this once. The flags _madeCurrencyBar and _closing carry the state between
 * the two. The path helpers return null or do nothing when the node is absent or of another type.
 */
#include "scenes/meta/MetaLayer.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/ImageManager.h"
#include "ml/Conversions.h"
#include "ml/MenuItem.h"
#include "ml/NodeHelpers.h"
#include "ml/SmartScene.h"
#include "ml/Text.h"
#include "ml/loadxml/xmlLoader.h"
#include "scenes/meta/CurrencyBar.h"

MetaLayer::MetaLayer() = default;

MetaLayer::~MetaLayer() = default;

void MetaLayer::loadSheets()
{
    ImageManager& images = ImageManager::shared();
    images.load_plist("images/ui/ui.plist", "ui");
    images.load_plist("images/meta/meta.plist", "meta");
    images.load_plist("images/gamescene/interface.plist", "interface");
    images.load_plist("images/gamescene/units.plist", "units");
}

bool MetaLayer::pushOnRunningScene(engine::Layer* window)
{
    // The cast gives null both when no scene is running and when the running one is not a
    // SmartScene.
    auto* scene = dynamic_cast<SmartScene*>(engine::Director::getInstance()->getRunningScene());
    if (!window || !scene)
    {
        engine::log("MetaLayer: %s; the window is not opened",
                    window ? "the running scene keeps no windows" : "the window could not be built");
        return false;
    }
    scene->pushLayer(window, true);
    return true;
}

bool MetaLayer::init()
{
    if (!LayerExt::init())
        return false;
    loadSheets();
    return true;
}

void MetaLayer::setSounds(const std::string& show, const std::string& hide)
{
    _showSound = show;
    _hideSound = hide;
}

void MetaLayer::appearance()
{
    LayerExt::appearance();
    if (!_showSound.empty())
        AudioEngine::shared().playEffect(_showSound, false, 0.f);
    // Remembers whether this window added the bar. A window opened over another finds one already
    // there, gets false, and leaves it in place for the lower window when it closes.
    _madeCurrencyBar = CurrencyBar::ensure(getScene());
}

void MetaLayer::disappearance()
{
    if (_closing)
        return;
    // Nothing sets this back, so a window object closes once; further calls return above without a
    // second sound.
    _closing = true;
    if (!_hideSound.empty())
        AudioEngine::shared().playEffect(_hideSound, false, 0.f);
    // Done before LayerExt::disappearance, while the window can still reach its scene.
    if (_madeCurrencyBar)
        CurrencyBar::remove(getScene());
    _madeCurrencyBar = false;
    LayerExt::disappearance();
}

void MetaLayer::say(const std::string& text)
{
    const std::string path = getParamCollection().get("pathto_message", "window/message");
    Text* line = textAt(path);
    if (!line)
    {
        engine::log("MetaLayer [%s]: no message line [%s] to say [%s]", getName().c_str(), path.c_str(),
                    text.c_str());
        return;
    }
    line->setString(text);
    line->setVisible(true);
    runEvent("message");
}

std::string MetaLayer::said()
{
    // A hidden line counts as nothing said, so placeholder text in the layout is not reported; say
    // makes the line visible.
    Text* line = textAt(getParamCollection().get("pathto_message", "window/message"));
    return line && line->isVisible() ? line->getString() : std::string();
}

IntrusivePtr<mlMenuItem> MetaLayer::loadItem(const std::string& file, const std::string& macro,
                                             const std::string& name)
{
    IntrusivePtr<mlMenuItem> item;
    {
        // The macro is set for this block alone, so the load has to happen inside it.
        xmlLoader::macros::Temporal macros{{macro, name}};
        item = xmlLoader::load_node<mlMenuItem>(file);
    }
    TD_ASSERT(item && "item");
    item->setName(name);
    return item;
}

void MetaLayer::setPrice(engine::Node* button, int price)
{
    if (!button)
        return;
    // Each look carries its own label, so all three are written; a look without "cost" is skipped.
    for (const char* look : {"normal/cost", "selected/cost", "disabled/cost"})
        if (auto* label = getNodeByPath<Text>(button, look))
            label->setString(toStr(price));
}

Text* MetaLayer::textAt(const std::string& path)
{
    return dynamic_cast<Text*>(getChildByPath(path));
}

mlMenuItem* MetaLayer::buttonAt(const std::string& path)
{
    return dynamic_cast<mlMenuItem*>(getChildByPath(path));
}

void MetaLayer::setText(const std::string& path, const std::string& text)
{
    if (Text* label = textAt(path))
        label->setString(text);
}

void MetaLayer::setVisible(const std::string& path, bool visible)
{
    if (engine::Node* node = getChildByPath(path))
        node->setVisible(visible);
}
