#include "app/BackendChoice.h"

#include "app/AppDelegate.h"
#include "engine/director/Backend.h"

std::unique_ptr<engine::Backend> chooseBackend(bool wantWindow, bool offscreen)
{
    return std::make_unique<engine::HeadlessBackend>();
}

void registerLifecycle(AppDelegate& app) {}
