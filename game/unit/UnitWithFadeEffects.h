#pragma once
// A creep tinted while it burns, freezes or is shocked: the colour pulses from white to the
// element's colour and back once a second. Units resistant to an element are never tinted by it.
#include "game/unit/Unit.h"

class UnitWithFadeEffects : public Unit
{
public:
    enum class Element
    {
        none,
        fire,
        ice,
        electro,
    };

    TD_DECLARE_CREATE(UnitWithFadeEffects)
    UnitWithFadeEffects() = default;

    bool init(GameBoard* board, const std::string& directory, const std::string& file);
    void update(float dt) override;
    bool setProperty(const std::string& name, const std::string& value) override;
    using Unit::setProperty;

    // The element whose tint shows now.
    Element getShownElement() const;

private:
    bool isActive(Element element) const;
    // The element to show this frame: the one shown goes on until its pulse ends when others burn too.
    Element choose() const;
    void show(Element element, float dt);
    float& clock(Element element);
    const engine::Color3B& colour(Element element) const;

    float _iceClock = 0;
    float _fireClock = 0;
    float _electroClock = 0;
    bool _fire = false;
    bool _ice = false;
    bool _electro = false;
    // The shown element's pulse ended in the last frame.
    bool _pulseEnded = false;
    engine::Color3B _fireColour{255, 0, 0};
    engine::Color3B _iceColour{0, 255, 255};
    engine::Color3B _electroColour{255, 255, 0};
};
