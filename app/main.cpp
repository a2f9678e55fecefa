// The game executable: a window where there is a display, headless where there is none.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/BackendChoice.h"
#include "app/SceneReport.h"
#include "engine/base/Log.h"
#include "engine/director/Backend.h"
#include "engine/director/Director.h"
#include "engine/director/Shutdown.h"
#include "engine/files/FileUtils.h"

namespace
{

// The defaults describe a plain windowed start. parse() changes only the fields the command line
// names, and an option given twice keeps its last value.
struct Options
{
    bool headless = false;
    long frames = -1;  // -1: until the window closes (headless: a short demo run)
    // Empty means not asked for. In main() a file name here also turns the window into an
    // offscreen one and ends the run after the picture.
    std::string screenshot;
    std::string resources;
    std::string writable;
    long seed = 0;
    bool fullscreen = false;
    engine::Size windowSize{1366, 768};
};

// "WxH" with both sides from 64 to 16384 pixels.
bool parseSize(const std::string& text, engine::Size& size)
{
    int width = 0, height = 0;
    char x = 0, rest = 0;
    // The fourth field exists to catch trailing text: "2400x1080" fills three fields and passes,
    // "2400x1080p" fills four and "2400" only one, so both are refused. On refusal `size` keeps
    // its old value.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x' || width < 64 ||
        height < 64 || width > 16384 || height > 16384)
        return false;
    size = engine::Size(float(width), float(height));
    return true;
}

void printHelp()
{
    std::printf(
        "usage: game [options]\n"
        "  --headless          run without a window (also chosen when there is no display)\n"
        "  --frames N          stop after N frames of 1/60 s\n"
        "  --screenshot FILE   render the first screen to a PNG file and exit\n"
        "  --resources DIR     the resource folder (default: the build's resources/)\n"
        "  --writable DIR      where the player record is kept (headless runs without it use a scratch folder)\n"
        "  --seed N            seed of the random generator (default: the current time)\n"
        "  --fullscreen        start in full screen\n"
        "  --size WxH          the window's size in pixels (default 1366x768), e.g. 2400x1080 for a phone\n"
        "  --help              this text\n");
}

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            // Without a following argument this returns false, the && in the option's branch
            // fails, and the chain ends in the error branch below. Otherwise the argument is
            // consumed by advancing the loop's own index.
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h")
        {
            printHelp();
            // Parsing is the first thing main() does, so there is no engine to shut down yet.
            std::exit(0);
        }
        else if (arg == "--headless")
            options.headless = true;
        else if (arg == "--fullscreen")
            options.fullscreen = true;
        else if (arg == "--frames" && value(text))
            options.frames = std::strtol(text.c_str(), nullptr, 10);
        else if (arg == "--seed" && value(text))
            options.seed = std::strtol(text.c_str(), nullptr, 10);
        else if (arg == "--size" && value(text) && parseSize(text, options.windowSize))
            ;
        else if (arg == "--screenshot" && value(options.screenshot))
            ;
        else if (arg == "--resources" && value(options.resources))
            ;
        else if (arg == "--writable" && value(options.writable))
            ;
        else
        {
            // `arg` is a copy made before value() moved the index, so a malformed size is reported
            // under "--size" and not under its value.
            std::fprintf(stderr, "game: unknown or incomplete option [%s]; see --help\n", arg.c_str());
            return false;
        }
    }
    return true;
}

// Made absolute against the current directory, once, before anything is looked up.
std::string absolutePath(const std::string& path)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // The error_code overload does not throw; on failure the path is used as given. Normalizing
    // works on the text alone: "../res" seen from /work/build becomes /work/res, without following
    // symbolic links.
    return error ? path : absolute.lexically_normal().string();
}

// A folder of game content has its "ini" folder at least; anything else would load nothing.
bool checkResourceFolder(const std::string& folder)
{
    // With the error_code overloads a path that cannot be examined counts as no folder, instead of
    // raising an exception.
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
    {
        std::fprintf(stderr, "game: the resource folder [%s] does not exist; see --resources\n",
                     folder.c_str());
        return false;
    }
    if (!std::filesystem::is_directory(std::filesystem::path(folder) / "ini", error))
    {
        std::fprintf(stderr, "game: [%s] holds no game resources (no ini/ folder); see --resources\n",
                     folder.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    // Exit codes: 2 for a bad command line or resource folder, 1 when the launch or the screenshot
    // fails, 0 otherwise.
    if (!parse(argc, argv, options))
        return 2;
    if (options.resources.empty())
    {
        // The command line comes first, then this environment variable, then the default compiled
        // in.
        const char* env = std::getenv("TD_RESOURCES");
        options.resources = env ? env : TD_DEFAULT_RESOURCES;
    }
    options.resources = absolutePath(options.resources);
    if (!checkResourceFolder(options.resources))
        return 2;
    if (!options.writable.empty())
        engine::FileUtils::getInstance()->setWritablePath(absolutePath(options.writable));
    // Both globals have to be set before the launch below, since createWindow() reads them there.
    g_isFullscreenMode = options.fullscreen;
    g_windowSize = options.windowSize;

    bool wantWindow = !options.headless;
    std::unique_ptr<engine::Backend> backend = chooseBackend(wantWindow, !options.screenshot.empty());
    // Asked now because the pointer is moved into the director further down, while the answer is
    // needed until the end of main().
    bool headless = backend->isHeadless();
    if (headless && wantWindow)
        engine::log("game: no display available: running headless (see --help)");
    if (headless && options.writable.empty())
    {
        // A demo run must not leave a player record in the user's home.
        char scratch[] = "/tmp/td_game_XXXXXX";
        // mkdtemp() replaces the X characters in place, which is why the template is a writable
        // array and not a pointer to a literal.
        if (mkdtemp(scratch))
        {
            engine::FileUtils::getInstance()->setWritablePath(std::string(scratch) + "/");
            engine::log("game: headless run: the player record goes to the scratch folder [%s]", scratch);
        }
    }
    // Must come before the launch: createWindow() asks the director for this backend.
    engine::Director::getInstance()->setBackend(std::move(backend));

    AppDelegate app;
    app.setRandomSeed(options.seed);
    app.setResourceRoot(options.resources);
    if (!app.applicationDidFinishLaunching())
    {
        engine::Shutdown::run();
        return 1;
    }
    // The callbacks keep a reference to `app`, so it has to stay alive as long as the backend can
    // call them.
    registerLifecycle(app);

    engine::Director* director = engine::Director::getInstance();
    if (!options.screenshot.empty())
    {
        // A second and a half of frames: the first screen has entered and its fly-in has ended.
        director->run(options.frames > 0 ? options.frames : 90, false);
        // Taken before the shutdown, while the backend still has the last frame.
        bool saved = director->getBackend()->saveScreenshot(options.screenshot);
        if (!saved)
            engine::log("game: no screenshot written to [%s]: %s", options.screenshot.c_str(),
                        headless ? "headless runs draw nothing" : "the frame could not be read back");
        engine::Shutdown::run();
        return saved ? 0 : 1;
    }
    long frames = options.frames;
    // Two seconds of game time at 1/60 s a frame, so that a headless run without --frames ends by
    // itself.
    if (headless && frames < 0)
        frames = 120;
    // A negative count is left only for a windowed run without --frames; it is passed as 0,
    // meaning no limit.
    director->run(frames < 0 ? 0 : frames, !headless);
    // Walks the live scene tree, so it has to precede Shutdown::run().
    if (headless)
        reportScene(director->getRunningScene(), frames, director->getTotalFrames());
    engine::Shutdown::run();
    return 0;
}
