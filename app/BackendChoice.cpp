#include "app/BackendChoice.h"

#include <cstdlib>

#include "app/AppDelegate.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessBackend.h"
#ifdef TD_HAVE_DESKTOP
#include "engine/audio/AudioEngine.h"
#include "engine/desktop/DesktopBackend.h"
#include "engine/desktop/SdlMixerAudioBackend.h"
#endif

#ifdef TD_HAVE_DESKTOP
// The window is opened here, hidden, so that a missing display or driver is known before the game
// starts; the game's createWindow() then gives it its title and size and shows it.
static std::unique_ptr<engine::Backend> openDesktop(bool offscreen)
{
    bool noDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
    bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    // Without a display a window cannot open: the run goes headless without asking the video system,
    // which would only print its own alarming complaints (an explicit SDL_VIDEODRIVER is still tried).
    if (noDisplay && !offscreen && !driverChosen)
        return nullptr;
    // An explicit SDL_VIDEODRIVER is the user's choice and stays.
    if (offscreen && noDisplay)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto desktop = std::make_unique<engine::DesktopBackend>();
    if (!desktop->open(engine::Size(1366, 768), false, offscreen))
        return nullptr;
    auto audio = std::make_unique<engine::SdlMixerAudioBackend>();
    // Without a sound device the recording backend stays: the game runs silent.
    if (audio->open())
        engine::AudioEngine::setBackend(std::move(audio));
    return desktop;
}
#endif

std::unique_ptr<engine::Backend> chooseBackend(bool wantWindow, bool offscreen)
{
#ifdef TD_HAVE_DESKTOP
    if (wantWindow)
        if (std::unique_ptr<engine::Backend> desktop = openDesktop(offscreen))
            return desktop;
#endif
    return std::make_unique<engine::HeadlessBackend>();
}

void registerLifecycle(AppDelegate& app)
{
#ifdef TD_HAVE_DESKTOP
    auto* desktop = dynamic_cast<engine::DesktopBackend*>(engine::Director::getInstance()->getBackend());
    if (desktop)
        desktop->setLifecycleCallbacks([&app] { app.applicationDidEnterBackground(); },
                                       [&app] { app.applicationWillEnterForeground(); });
#endif
}
