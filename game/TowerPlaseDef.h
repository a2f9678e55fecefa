#pragma once
// A tower place as the level file gives it, and a tower place as the board sees it on its layer.
#include "engine/base/Types.h"

struct TowerPlaseDef
{
    // Map coordinates.
    engine::Point position;
    // An inactive place must be dug out before a tower can stand on it.
    bool active = true;
    // A place of the opponent's board in a duel.
    bool opponent = false;
};

// What the board asks of a place its layer shows; the screen's place node implements it.
class BoardTowerPlace
{
public:
    virtual ~BoardTowerPlace() = default;
    virtual engine::Point getPlacePosition() const = 0;
    virtual bool getActive() const = 0;
    virtual void setActive(bool active) = 0;
    // The place's number on its layer.
    virtual int getIndex() const = 0;
};
