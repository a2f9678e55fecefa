#pragma once
// The title screen's main layer: the title picture with the play, settings and quit buttons
// ("ini/maingame/mainlayer.xml"). While the title shows, the textures the world map shares with the
// other screens (its element "resources") load in the background with a progress bar. "play" opens the
// world map once they are loaded (at once, or as soon as they are), "settings" the settings window,
// "quit" (and the back key) the question whether to quit; every window is pushed exclusively, and the
// title draws blurred under it. The title plays the main-menu music while it runs.
#include <string>
#include <utility>
#include <vector>

#include "ml/IntrusivePtr.h"
#include "ml/LayerBlur.h"
#include "ml/LayerExt.h"

class SmartScene;

class MainGS : public LayerExt, public LayerBlur
{
public:
    TD_DECLARE_CREATE(MainGS)
    MainGS();
    ~MainGS() override;

    // The title scene: a SmartScene with a new MainGS as its main layer, named "MainGS".
    static IntrusivePtr<SmartScene> scene();

    // Loads the title and interface sheets, then the description.
    bool init() override;
    // "resources": "textures" (children with "path") and "atlases" (children with "path" and "name").
    bool loadXmlEntity(const std::string& tag, const pugi::xml_node& element) override;
    // "play" / "pushGame", "settings", "quit", "exit" (ends the game at once); the rest as LayerExt.
    Callback get_callback_by_description(const std::string& description) override;
    // Plays the main-menu music (which goes on when it is playing already).
    void onEnter() override;
    // The back key asks whether to quit.
    void disappearance() override;

    // The world map, once the shared textures are loaded.
    void pushGame();
    bool isLoadedResources() const { return _resourcesLoaded; }
    // The title's former level list.
    void openLevels();
    void openSettings();
    // The yes/no dialog "quit_question": yes ends the game, no closes the dialog.
    void askQuit();

    void accept(engine::NodeVisitor& visitor) override { LayerBlur::visit(visitor); }
    bool drawsOwnSubtree() override { return blurReplacesSubtree(); }

protected:
    bool isBlurActive() override { return !isRunning(); }
    void visitContent(engine::NodeVisitor& visitor) override { LayerExt::accept(visitor); }

private:
    static constexpr int kLoaderTag = 999;
    void loadResources();
    void onResourcesDidLoaded();
    // Pushes the window exclusively onto the title's scene.
    void pushWindow(engine::Layer* window);

    std::vector<std::string> _textures;
    std::vector<std::pair<std::string, std::string>> _atlases;
    bool _resourcesLoaded = false;
    bool _mapWhenLoaded = false;
    bool _mapOpening = false;
};
