/*
 * Runs a desktop game in one SDL window with one OpenGL ES 2 context. open() starts video, makes
 * window and context, then the renderer; createWindow() calls it on demand and fits the window to
 * a View. Each turn, pollEvents() passes queued events to handleEvent(), which sorts them into
 * quitting, background and foreground changes, resizing and input, and render() draws and swaps.
 * Screenshots go through the same drawFrame() as the window, but into an off-screen buffer. The GL
 * work relies on the context that createContext() left current.
 */
#include "engine/desktop/DesktopBackend.h"

#include <GLES2/gl2.h>
#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>

#include "engine/base/Log.h"
#include "engine/desktop/FrameCapture.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/InputInjector.h"
#include "engine/node/Scene.h"
#include "engine/render/RendererEvents.h"
#include "engine/texture/TextureCache.h"

namespace engine
{

// Undoes open() in reverse order: renderer, context, window, video. The context is made current
// first, so GL calls made while the renderer is destroyed reach the context that owns its objects.
DesktopBackend::~DesktopBackend()
{
    if (_context)
    {
        SDL_GL_MakeCurrent(_window, _context);
        _renderer.reset();
        SDL_GL_DeleteContext(_context);
    }
    if (_window)
        SDL_DestroyWindow(_window);
    if (_videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A second call with a window open returns true and ignores its arguments; createWindow() is what
// adapts an open window. After a failure no window is left, but video stays started, so another
// call can try again.
bool DesktopBackend::open(const Size& frameSize, bool fullscreen, bool keepHidden)
{
    if (_window)
        return true;
    if (!_videoStarted)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            log("DesktopBackend: no video available: %s", SDL_GetError());
            return false;
        }
        // SDL counts starts and stops of a subsystem, so this flag pairs one start with the one
        // stop in the destructor, however many times open() is tried.
        _videoStarted = true;
    }
    if (!keepHidden && !hasDisplay())
    {
        log("DesktopBackend: no display to show a window on (video driver [%s])",
            SDL_GetCurrentVideoDriver());
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    _keepHidden = keepHidden;
    // The window starts hidden in either mode. createWindow() shows it once title and size are
    // set, unless _keepHidden is on.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
    if (fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Each side falls back on its own: a frame size of 800x0 opens an 800x768 window.
    int w = frameSize.width > 0.f ? int(frameSize.width) : 1366;
    int h = frameSize.height > 0.f ? int(frameSize.height) : 768;
    _window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!_window)
    {
        log("DesktopBackend: cannot open a %dx%d window: %s", w, h, SDL_GetError());
        return false;
    }
    // Without a context the window is dropped again, so isOpen() and isHeadless() don't report a
    // window that cannot be drawn into.
    if (!createContext())
    {
        SDL_DestroyWindow(_window);
        _window = nullptr;
        return false;
    }
    _renderer = std::make_unique<GLRenderer>();
    // Textures are decoded while they load (on the loader thread for asynchronous loads), ready to upload.
    TextureCache::getInstance()->setDecodeOnLoad(true);
    log("DesktopBackend: %s video, %s on %s", SDL_GetCurrentVideoDriver(),
        reinterpret_cast<const char*>(glGetString(GL_VERSION)),
        reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

bool DesktopBackend::hasDisplay()
{
    // SDL falls back to drivers that draw where nobody sees; those count only when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    if (name != "offscreen" && name != "dummy")
        return true;
    // With the offscreen driver running, SDL_VIDEODRIVER=offscreen gives true, while an unset
    // variable gives false and open() refuses unless the window is to stay hidden.
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    return requested && name == requested;
}

// Shared by open() and recreateContext(). _context is assigned only on success, and the new
// context is current on return.
bool DesktopBackend::createContext()
{
    SDL_GLContext context = SDL_GL_CreateContext(_window);
    if (!context)
    {
        log("DesktopBackend: no OpenGL ES 2 context: %s", SDL_GetError());
        return false;
    }
    _context = context;
    SDL_GL_MakeCurrent(_window, _context);
    // Vsync where the driver offers it; an off-screen surface has none, which is fine.
    SDL_GL_SetSwapInterval(1);
    return true;
}

bool DesktopBackend::recreateContext()
{
    if (!_window)
        return false;
    // The old context is released from the window before it is deleted. The renderer hears of the
    // new context before the event goes out, so listeners run with the renderer already told. If
    // no context can be made, _context stays null and neither is told.
    SDL_GL_MakeCurrent(_window, nullptr);
    SDL_GL_DeleteContext(_context);
    _context = nullptr;
    if (!createContext())
        return false;
    _renderer->contextRecreated();
    dispatchRendererRecreated();
    return true;
}

bool DesktopBackend::createWindow(View& view)
{
    if (!_window && !open(view.getFrameSize(), view.isFullscreen(), _keepHidden))
        return false;
    SDL_SetWindowTitle(_window, view.getTitle().c_str());
    // SDL_WINDOW_FULLSCREEN_DESKTOP has two bits, one shared with SDL_WINDOW_FULLSCREEN, so
    // testing for nonzero catches both kinds of full screen. The mode is switched only when it
    // differs from what the view wants.
    bool fullscreen = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (fullscreen != view.isFullscreen())
        SDL_SetWindowFullscreen(_window, view.isFullscreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!view.isFullscreen() && view.getFrameSize().width > 0.f && view.getFrameSize().height > 0.f)
        SDL_SetWindowSize(_window, int(view.getFrameSize().width), int(view.getFrameSize().height));
    if (!_keepHidden)
        SDL_ShowWindow(_window);
    // The size obtained can differ from the one asked for, notably in full screen, so the real
    // pixel size goes back to the view. Doing this before syncFrameSize() spares a resize event
    // for a size the view was just given; the call still sets the input scale.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    view.setFrameSize(Size(float(w), float(h)));
    syncFrameSize();
    return true;
}

// Window units and pixels can differ: a window 800 units wide with 1600 pixels gives an input
// scale of 2. Zero sizes are skipped, which also avoids dividing by zero. kEventFrameResized goes
// out only when the view's size really changes, and after the view has the new one.
void DesktopBackend::syncFrameSize()
{
    int windowW = 0, windowH = 0, pixelsW = 0, pixelsH = 0;
    SDL_GetWindowSize(_window, &windowW, &windowH);
    SDL_GL_GetDrawableSize(_window, &pixelsW, &pixelsH);
    if (windowW > 0 && windowH > 0)
        _input.setPixelScale(float(pixelsW) / float(windowW), float(pixelsH) / float(windowH));
    Director* director = Director::getInstance();
    View* view = director ? director->getOpenGLView() : nullptr;
    if (view && pixelsW > 0 && pixelsH > 0 && view->getFrameSize() != Size(float(pixelsW), float(pixelsH)))
    {
        view->setFrameSize(Size(float(pixelsW), float(pixelsH)));
        director->getEventDispatcher()->dispatchCustomEvent(kEventFrameResized);
    }
}

// Without a view the whole drawable is the viewport, and one design unit is one pixel.
GLRenderer::Layout DesktopBackend::layout() const
{
    GLRenderer::Layout layout;
    SDL_GL_GetDrawableSize(_window, &layout.frameWidth, &layout.frameHeight);
    Director* director = Director::getInstance();
    View* view = director ? director->getOpenGLView() : nullptr;
    if (view)
    {
        layout.viewport = view->getViewportRect();
        layout.design = view->getDesignResolutionSize();
    }
    else
    {
        layout.viewport = Rect(0.f, 0.f, float(layout.frameWidth), float(layout.frameHeight));
        layout.design = Size(float(layout.frameWidth), float(layout.frameHeight));
    }
    return layout;
}

// --- events -----------------------------------------------------------------------------------------------

bool DesktopBackend::pollEvents()
{
    // Before video starts there is no queue to read, so a headless run simply carries on. Nothing
    // resets _quit, so after a quit request each later call returns false.
    if (!_videoStarted)
        return !_quit;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handleEvent(event);
    return !_quit;
}

void DesktopBackend::handleEvent(const SDL_Event& event)
{
    switch (event.type)
    {
        case SDL_QUIT:
            _quit = true;
            return;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event);
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            enterBackground();
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            enterForeground();
            return;
        default:
            // Input is dropped while there is no Director.
            if (Director::getInstance())
                _input.handle(event);
            return;
    }
}

void DesktopBackend::handleWindowEvent(const SDL_Event& event)
{
    switch (event.window.event)
    {
        case SDL_WINDOWEVENT_CLOSE:
            _quit = true;
            break;
        // Hiding and minimising, like showing and restoring below, may both be reported for one
        // change; the _inBackground flag lets only the first one act.
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            enterForeground();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Events can be pushed through handleEvent() without a window, and syncFrameSize()
            // needs one.
            if (_window)
                syncFrameSize();
            break;
        default:
            break;
    }
}

void DesktopBackend::setLifecycleCallbacks(std::function<void()> onBackground,
                                           std::function<void()> onForeground)
{
    _onBackground = std::move(onBackground);
    _onForeground = std::move(onForeground);
}

void DesktopBackend::enterBackground()
{
    if (_inBackground)
        return;
    // The flag is set before the callback, so a callback that leads back here does nothing.
    // Touches are cancelled first, so the callback runs after they have ended.
    _inBackground = true;
    // Fingers down when the window goes away never come up.
    if (Director::getInstance())
        InputInjector::current().cancelAllTouches();
    if (_onBackground)
        _onBackground();
}

void DesktopBackend::enterForeground()
{
    // The first showing of the window also arrives here, with _inBackground still false, and must
    // not count as a return.
    if (!_inBackground)
        return;
    _inBackground = false;
    if (_onForeground)
        _onForeground();
}

// --- frames -----------------------------------------------------------------------------------------------

void DesktopBackend::render(Scene* scene, bool displayStats)
{
    if (!_window)
        return;
    // The time between two render() calls feeds the frame rate; the first call has no predecessor
    // and adds nothing. For example, 166667 ticks at 10000000 per second are about 0.0167 s.
    // Captured frames are not counted, since captureFrame() bypasses this.
    uint64_t now = SDL_GetPerformanceCounter();
    if (_lastFrameTicks)
        _stats.addFrame(double(now - _lastFrameTicks) / double(SDL_GetPerformanceFrequency()));
    _lastFrameTicks = now;
    // Kept so that saveScreenshot() shows or omits the overlay as the last rendered frame did.
    _lastDisplayStats = displayStats;
    drawFrame(scene, displayStats, layout(), 0);
    SDL_GL_SwapWindow(_window);
}

void DesktopBackend::drawFrame(Scene* scene, bool displayStats, const GLRenderer::Layout& frame,
                               unsigned framebuffer)
{
    std::vector<Rect> overlay;
    if (displayStats)
    {
        // Font cells of 2 pixels, more on tall frames, so the numbers stay readable.
        float cell = std::max(2.f, std::floor(float(frame.frameHeight) / 256.f));
        // The draw calls shown are those of the frame before, as this one is not drawn yet. A
        // frame 1080 pixels tall gets cells of 4, one of 400 the minimum of 2.
        overlay = StatsOverlay::layout(_stats.fps(), _renderer->getFrameStats().drawCalls, cell);
    }
    _renderer->drawFrame(scene, frame, framebuffer, overlay);
}

// Both early returns give an empty image with zero size, which savePng() turns into a logged
// failure.
FrameImage DesktopBackend::captureFrame(Scene* scene, bool displayStats)
{
    FrameImage image;
    if (!_window)
        return image;
    GLRenderer::Layout frame = layout();
    FrameCapture capture(frame.frameWidth, frame.frameHeight);
    if (!capture.valid())
    {
        log("DesktopBackend: no off-screen buffer of %dx%d to capture a frame", frame.frameWidth,
            frame.frameHeight);
        return image;
    }
    drawFrame(scene, displayStats, frame, capture.framebuffer());
    image.width = frame.frameWidth;
    image.height = frame.frameHeight;
    image.rgba = capture.read();
    // Goes back to the window's buffer before `capture` deletes its own on leaving the function.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
}

bool DesktopBackend::saveScreenshot(const std::string& pngPath)
{
    Director* director = Director::getInstance();
    FrameImage frame = captureFrame(director ? director->getRunningScene() : nullptr, _lastDisplayStats);
    return frame.savePng(pngPath);
}

const GLRenderer::FrameStats& DesktopBackend::getFrameStats() const
{
    // Static, so the returned reference stays valid when there is no renderer yet.
    static const GLRenderer::FrameStats none;
    return _renderer ? _renderer->getFrameStats() : none;
}

}  // namespace engine
