#pragma once
// The graphics context's custom events.
namespace engine
{
// Dispatched after the graphics context was lost and made anew: every backend object (textures,
// programs, render targets) is gone and is rebuilt from the core's descriptions on next use.
inline constexpr const char* kEventRendererRecreated = "event_renderer_recreated";

// What a backend calls once its new context is ready: the texture and program caches forget their
// backend objects, then kEventRendererRecreated goes to the listeners of the running director (the
// game's own shader cache among them). Render-target textures are not in the cache: the backend that
// made them rebuilds them.
void dispatchRendererRecreated();
}  // namespace engine
