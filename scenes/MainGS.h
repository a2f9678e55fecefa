#pragma once
// The title screen's main layer: the title picture with the play, settings and quit buttons
// ("ini/maingame/mainlayer.xml"). "play" opens the level list, "settings" the settings window, "quit"
// (and the back key) the question whether to quit, "meta" the window of the meta-game screens; every
// window is pushed exclusively, and the title draws blurred under it. The title plays the main-menu music while it runs.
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
    // "play", "settings", "meta", "quit", "exit" (ends the game at once); the rest as LayerExt.
    Callback get_callback_by_description(const std::string& description) override;
    // Plays the main-menu music (which goes on when it is playing already).
    void onEnter() override;
    // The back key asks whether to quit.
    void disappearance() override;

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
    // Pushes the window exclusively onto the title's scene.
    void pushWindow(engine::Layer* window);
};
