#pragma once
#include <memory>

namespace engine
{
class Backend;
}
class AppDelegate;

// The desktop window where one can be opened and `wantWindow` is set; headless otherwise.
// `offscreen` asks for a window that is never shown (screenshots without a display).
std::unique_ptr<engine::Backend> chooseBackend(bool wantWindow, bool offscreen);
// Lets the window's hide/show reach the delegate's background/foreground handlers.
void registerLifecycle(AppDelegate& app);
