#pragma once
// Lays a scene out again when the design size has changed since it was made (a window resized at run
// time): a scene's content size is the design size it was laid out for. Layers (not scroll menus) and
// scenes that filled the old screen fill the new one, nodes with a ScreenAnchor take their
// screen-relative positions and stretches anew, and nodes with full-screen parts of their own adapt
// them (Fitting).
#include "engine/base/Types.h"

namespace engine
{
class Node;
class Scene;
}  // namespace engine

class ScreenLayout
{
public:
    // A node with parts made to the screen's size in code.
    class Fitting
    {
    public:
        virtual ~Fitting() = default;
        virtual void fitScreen(const engine::Size& before, const engine::Size& after) = 0;
    };

    // Nothing when the scene's content size is the design size already.
    static void fit(engine::Scene& scene);

private:
    static void fitTree(engine::Node& node, const engine::Size& before, const engine::Size& after);
};
