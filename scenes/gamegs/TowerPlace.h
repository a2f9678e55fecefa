#pragma once
// A tower place on the map: a pad with a gold ring pulsing round it where a tower can be built, or rocks
// and a pick where the place must first be dug out. The game layer keeps its places in order; a place's
// index there is its number.
#include "engine/sprite/Sprite.h"
#include "game/TowerPlaseDef.h"
#include "ml/IntrusivePtr.h"

class TowerPlace : public engine::Sprite, public BoardTowerPlace
{
public:
    // A tap this close to a place (an ellipse on the isometric map) may select it.
    static constexpr float kClickRadius = 50;

    TD_DECLARE_CREATE(TowerPlace)
    TowerPlace();
    ~TowerPlace() override;
    bool init(const TowerPlaseDef& definition);

    // Sets `distance` to the straight distance from the point; true when the point lies within the
    // place's click ellipse.
    bool checkClick(const engine::Point& point, float& distance) const;

    virtual unsigned getCost() const { return _cost; }
    virtual void setCost(unsigned cost) { _cost = cost; }
    int getIndex() const override { return _index; }
    virtual void setIndex(int index) { _index = index; }
    bool getActive() const override { return _active; }
    // Only an inactive place may be activated.
    void setActive(bool active) override;
    bool isOpponent() const { return _opponent; }
    engine::Point getPlacePosition() const override { return getPosition(); }
    // The layer moved its mark onto this place, or away from it.
    virtual void selected() {}
    virtual void unselected() {}
    void changeView();

private:
    unsigned _cost = 0;
    int _index = -1;
    bool _active = true;
    bool _opponent = false;
};
