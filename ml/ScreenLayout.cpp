/*
 * Walks a scene's tree from the root down and refits it to the director's window size. At a node
 * the order is size, anchor, fitting, then children, so children are laid out under a parent that
 * is already done. The root scene takes the new size too, which makes a second fit() return at
 * once.
 */
#include "ml/ScreenLayout.h"

#include <vector>

#include "engine/director/Director.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "ml/IntrusivePtr.h"
#include "ml/ScreenAnchor.h"
#include "ml/ScrollMenu.h"

void ScreenLayout::fit(engine::Scene& scene)
{
    // A copy, because fitTree resizes the scene first and still compares its descendants with the
    // old size.
    const engine::Size before = scene.getContentSize();
    const engine::Size after = engine::Director::getInstance()->getWinSize();
    if (before.equals(after) || after.width <= 0.f || after.height <= 0.f)
        return;
    fitTree(scene, before, after);
}

void ScreenLayout::fitTree(engine::Node& node, const engine::Size& before, const engine::Size& after)
{
    // A scroll menu's size is that of what it scrolls.
    const bool layer = dynamic_cast<engine::Layer*>(&node) && !dynamic_cast<ScrollMenu*>(&node);
    if ((layer || dynamic_cast<engine::Scene*>(&node)) && node.getContentSize().equals(before))
        node.setContentSize(after);
    if (ScreenAnchor* anchor = ScreenAnchor::of(node))
        anchor->apply();
    if (auto* fitting = dynamic_cast<Fitting*>(&node))
        fitting->fitScreen(before, after);
    // A fitting may add or remove children.
    const std::vector<IntrusivePtr<engine::Node>> children(node.getChildren().begin(),
                                                           node.getChildren().end());
    // The copied pointers own the nodes, so a child that a sibling's fitting removes is still
    // valid on its turn.
    for (const IntrusivePtr<engine::Node>& child : children)
        fitTree(*child, before, after);
}
