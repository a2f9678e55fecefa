#pragma once
// A unit that keeps walking its route whatever state it is in: it fights while it walks.
#include "game/unit/Unit.h"

class UnitUnstoppable : public Unit
{
public:
    TD_DECLARE_CREATE(UnitUnstoppable)
    UnitUnstoppable() = default;

    void update(float dt) override;
    void moveByRoute(const std::vector<engine::Point>& points) override;
    void on_move() override;
    void move_update(float dt) override {}
    void on_movefinish() override;

    bool isWalking() const { return _walking; }

private:
    bool _walking = false;
};
