#pragma once
// What touchable widgets (menus, sliders) share: a swallowing one-by-one listener bound to the widget's
// touch handlers with scene-graph priority, and the check that the widget can be seen at all.
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/node/Node.h"

namespace engine
{

class TouchTarget
{
public:
    // Registers a listener calling target->onTouchBegan/Moved/Ended/Cancelled; it lives as long as the
    // target (the dispatcher drops it with the node).
    template <class T>
    static EventListenerTouchOneByOne* bind(T* target)
    {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [target](Touch* touch, Event* event)
        { return target->onTouchBegan(touch, event); };
        listener->onTouchMoved = [target](Touch* touch, Event* event) { target->onTouchMoved(touch, event); };
        listener->onTouchEnded = [target](Touch* touch, Event* event) { target->onTouchEnded(touch, event); };
        listener->onTouchCancelled = [target](Touch* touch, Event* event)
        { target->onTouchCancelled(touch, event); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                              target);
        return listener;
    }

    // Whether the node and every ancestor are visible.
    static bool isShownInTree(const Node* node)
    {
        for (; node; node = node->getParent())
            if (!node->isVisible())
                return false;
        return true;
    }
};

}  // namespace engine
