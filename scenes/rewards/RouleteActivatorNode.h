#pragma once
// A node a screen's description may hold (factory key "rouleteactivator") to offer the prize wheel by
// itself: once the player has more than four tickets it is ready, and the next time it enters the scene
// it opens the wheel (once per readiness). Never on a test device in test mode.
#include "ml/IntrusivePtr.h"
#include "ml/NodeExt_.h"

class RouleteActivatorNode : public NodeExt_
{
public:
    TD_DECLARE_CREATE(RouleteActivatorNode)
    RouleteActivatorNode();
    ~RouleteActivatorNode() override;

    static void bookType();

    bool init() override;
    void onEnter() override;
    bool isReady() const { return _ready; }

private:
    void onTickets(int tickets);
    void openWheel();

    bool _ready = false;
};
