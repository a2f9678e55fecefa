#include "scenes/MainGS.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/DialogLayer.h"
#include "ml/ImageManager.h"
#include "ml/Resources.h"
#include "ml/SmartScene.h"
#include "ml/LayerLoader.h"
#include "scenes/map/MapLayer.h"
#include "scenes/title/LevelsLayer.h"
#include "scenes/title/SettingsLayer.h"

namespace
{
const char* const kDescription = "ini/maingame/mainlayer.xml";
const char* const kQuitDialog = "ini/maingame/quit_dialog.xml";
}  // namespace

MainGS::MainGS() = default;

MainGS::~MainGS() = default;

IntrusivePtr<SmartScene> MainGS::scene()
{
    IntrusivePtr<MainGS> layer = create();
    IntrusivePtr<SmartScene> scene = SmartScene::create(layer.ptr());
    if (scene)
        scene->setName("MainGS");
    return scene;
}

bool MainGS::init()
{
    if (!LayerExt::init())
        return false;
    ImageManager::shared().load_plist("images/title/title.plist", "title");
    ImageManager::shared().load_plist("images/ui/ui.plist", "ui");
    ImageManager::shared().load_plist("images/meta/meta.plist", "meta");
    load(kDescription);
    setDisapparanceOnBackButton();
    loadResources();
    return true;
}

bool MainGS::loadXmlEntity(const std::string& tag, const pugi::xml_node& element)
{
    if (tag != "resources")
        return LayerExt::loadXmlEntity(tag, element);
    for (pugi::xml_node texture : element.child("textures").children())
        _textures.emplace_back(texture.attribute("path").as_string());
    for (pugi::xml_node atlas : element.child("atlases").children())
        _atlases.emplace_back(atlas.attribute("path").as_string(), atlas.attribute("name").as_string());
    return true;
}

void MainGS::loadResources()
{
    if (_textures.empty() && _atlases.empty())
    {
        scheduleOnce([this](float) { onResourcesDidLoaded(); }, 0.f, "resourcesloaded");
        return;
    }
    IntrusivePtr<LayerLoader> loader = LayerLoader::create(_textures, [this] { onResourcesDidLoaded(); }, false);
    if (!loader)
    {
        onResourcesDidLoaded();
        return;
    }
    loader->addPlists(_atlases);
    addChild(loader.ptr(), 999, kLoaderTag);
    loader->loadCurrentTexture();
}

void MainGS::onResourcesDidLoaded()
{
    if (engine::Node* loader = getChildByTag(kLoaderTag))
        loader->removeFromParent();
    if (!_resourcesLoaded)
        runEvent("resourcesloaded");
    _resourcesLoaded = true;
    if (_mapWhenLoaded)
    {
        _mapWhenLoaded = false;
        pushGame();
    }
}

void MainGS::pushGame()
{
    if (!_resourcesLoaded)
    {
        _mapWhenLoaded = true;
        return;
    }
    // One map at a time: a second tap while the map comes in opens no second one.
    if (_mapOpening)
        return;
    if (IntrusivePtr<SmartScene> map = MapLayer::scene())
    {
        _mapOpening = true;
        engine::Director::getInstance()->pushScene(map.ptr());
    }
}

NodeExt::Callback MainGS::get_callback_by_description(const std::string& description)
{
    if (description == "play" || description == "pushGame")
        return [this](engine::Ref*) { pushGame(); };
    if (description == "settings")
        return [this](engine::Ref*) { openSettings(); };
    if (description == "quit")
        return [this](engine::Ref*) { askQuit(); };
    if (description == "exit")
        return [](engine::Ref*) { engine::Director::getInstance()->end(); };
    return LayerExt::get_callback_by_description(description);
}

void MainGS::onEnter()
{
    LayerExt::onEnter();
    _mapOpening = false;
    AudioEngine::shared().playMusic(kMusicMainMenu, true);
}

void MainGS::disappearance()
{
    askQuit();
}

void MainGS::openLevels()
{
    pushWindow(LevelsLayer::create().ptr());
}

void MainGS::openSettings()
{
    pushWindow(SettingsLayer::create().ptr());
}

void MainGS::askQuit()
{
    IntrusivePtr<DialogLayer> dialog = DialogLayer::create(kQuitDialog,
                                                           [](bool yes)
                                                           {
                                                               if (yes)
                                                                   engine::Director::getInstance()->end();
                                                           });
    pushWindow(dialog.ptr());
}

void MainGS::pushWindow(engine::Layer* window)
{
    SmartScene* scene = getSmartScene();
    if (!window || !scene)
    {
        engine::log("MainGS: %s; the window is not opened",
                    window ? "the title is not in its scene" : "the window could not be built");
        return;
    }
    scene->pushLayer(window, true);
}
