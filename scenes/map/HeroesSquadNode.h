#pragma once
// The squad the player takes into battle, drawn on the world map beside the hero room's button: one
// portrait per chosen hero ("meta::hero" + n + ".png"), redrawn whenever the choice changes.
#include "engine/node/Node.h"
#include "ml/IntrusivePtr.h"

class HeroesSquadNode : public engine::Node
{
public:
    // Between two portraits.
    static constexpr float kStep = 40.f;

    TD_DECLARE_CREATE(HeroesSquadNode)
    HeroesSquadNode();
    ~HeroesSquadNode() override;
    bool init() override;

    // Draws the portraits of the squad as the record holds it.
    void refresh();
    size_t getPortraitsCount() const { return getChildrenCount(); }
};
