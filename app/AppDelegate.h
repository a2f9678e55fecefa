#pragma once
// The application delegate: the launch sequence, background and foreground.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine
{
class Backend;
}

// A build-specific resource folder searched before the resource root.
extern const char* const kGameFolder;
// When non-empty, replaces kGameFolder in the search paths.
extern std::string gamePath;
// Used only where the game creates its own window.
extern bool g_isFullscreenMode;
// The size of the window that createWindow() opens when not in full screen (1366 x 768 by default).
extern engine::Size g_windowSize;

class AppDelegate
{
public:
    AppDelegate();
    virtual ~AppDelegate() = default;

    // The launch sequence; true when a first scene runs.
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationDidReceiveMemoryWarning() {}

    void configurePath();
    void applyConfigurations();
    // The score-by-time, level and achievement singletons, in that order.
    void createServiceSingletons();
    // Hands the audio service the callbacks that keep its settings in the player record.
    void wireAudioToRecord();
    void loadXmlValues();
    void linkPlugins();

    // Launch options: the random seed (0: the current time), the resource root.
    void setRandomSeed(long seed) { _seed = seed; }
    void setResourceRoot(const std::string& root) { _resourceRoot = root; }

    // Registers the running device as a test device at launch (developer builds).
    static constexpr bool kRegisterThisDeviceAsTest = false;

private:
    long _seed = 0;
    std::string _resourceRoot;
};

// [folder/language, folder, language, ""]: the language subfolder of the build folder first.
std::vector<std::string> searchPathsFor(const std::string& folder, const std::string& language);
// The design size for a frame: 768 high "byheight", else 768 x aspect clamped to 1024..1136 wide.
engine::Size designResolutionFor(const engine::Size& frame, bool byHeight);

// The window (where the game makes its own) and the frame interval of 1/60 s.
void createWindow();
void setDesignResolution();
// From now on a resized frame gets the design resolution of its new shape and the running scene is
// laid out again for it (scenes below lay themselves out when they run again).
void followFrameResizes();
void registration();
