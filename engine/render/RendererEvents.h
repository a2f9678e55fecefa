#pragma once
// Custom events about the graphics context.
namespace engine
{
// Dispatched by a drawing backend after the graphics context was lost and made anew: every backend object
// (textures, programs, render targets) is gone and must be rebuilt from the core's descriptions.
inline constexpr const char* kEventRendererRecreated = "event_renderer_recreated";
}  // namespace engine
