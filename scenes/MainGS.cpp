/*
 * Builds the title layer with its scene and opens further windows above it. init loads the image
 * lists and then the XML description, and callback names are resolved to lambdas that open a
 * window or end the game. Windows go through pushWindow, which works only once the layer is in a
 * SmartScene.
 */
#include "scenes/MainGS.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/DialogLayer.h"
#include "ml/ImageManager.h"
#include "ml/Resources.h"
#include "ml/SmartScene.h"
#include "scenes/meta/MetaMenuLayer.h"
#include "scenes/title/LevelsLayer.h"
#include "scenes/title/SettingsLayer.h"

namespace
{
const char* const kDescription = "ini/maingame/mainlayer.xml";
const char* const kQuitDialog = "ini/maingame/quit_dialog.xml";
}  // namespace

MainGS::MainGS() = default;

MainGS::~MainGS() = default;

// An empty scene is passed on to the caller, so the result needs a check.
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
    // Loaded ahead of the description so that its nodes can refer to these images.
    ImageManager::shared().load_plist("images/title/title.plist", "title");
    ImageManager::shared().load_plist("images/ui/ui.plist", "ui");
    ImageManager::shared().load_plist("images/meta/meta.plist", "meta");
    load(kDescription);
    setDisapparanceOnBackButton();
    return true;
}

// The lambdas that capture this must not outlive the layer. "quit" asks first, while "exit" ends
// the game at once; other names go to the base class.
NodeExt::Callback MainGS::get_callback_by_description(const std::string& description)
{
    if (description == "play")
        return [this](engine::Ref*) { openLevels(); };
    if (description == "settings")
        return [this](engine::Ref*) { openSettings(); };
    if (description == "meta")
        return [this](engine::Ref*) { pushWindow(MetaMenuLayer::create().ptr()); };
    if (description == "quit")
        return [this](engine::Ref*) { askQuit(); };
    if (description == "exit")
        return [](engine::Ref*) { engine::Director::getInstance()->end(); };
    return LayerExt::get_callback_by_description(description);
}

void MainGS::onEnter()
{
    LayerExt::onEnter();
    AudioEngine::shared().playMusic(kMusicMainMenu, true);
}

// Does not call the base version: the layer stays, and the dialog decides.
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

// Callers pass a raw pointer from a smart pointer that lives only until the call ends, so the
// scene has to hold its own reference. A null window or a missing scene is logged and nothing
// opens.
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
