/*
 * Tints the unit with at most one burning element per frame. update() asks choose() for the
 * element, and show() advances that element's clock and turns it into a colour. choose() reads the
 * flags and _pulseEnded that show() left in the frame before, so show() must run even when nothing
 * burns.
 */
#include "game/unit/UnitWithFadeEffects.h"

#include "ml/Conversions.h"

namespace
{
const UnitWithFadeEffects::Element kOrder[] = {UnitWithFadeEffects::Element::fire,
                                               UnitWithFadeEffects::Element::ice,
                                               UnitWithFadeEffects::Element::electro};

// An empty value selects the fallback, so an empty property gives the same colour as the member's
// initial value: "FF0000" is 255, 0, 0.
engine::Color3B colourOr(const std::string& text, const char* fallback)
{
    return strTo<engine::Color3B>(text.empty() ? std::string(fallback) : text);
}
}  // namespace

bool UnitWithFadeEffects::init(GameBoard* board, const std::string& directory, const std::string& file)
{
    if (!Unit::init(board, directory, file))
        return false;
    setCascadeColorEnabled(true);
    return true;
}

bool UnitWithFadeEffects::setProperty(const std::string& name, const std::string& value)
{
    if (name == "color_fire")
        _fireColour = colourOr(value, "FF0000");
    else if (name == "color_ice")
        _iceColour = colourOr(value, "00FFFF");
    else if (name == "color_electro")
        _electroColour = colourOr(value, "FFFF00");
    else
        return Unit::setProperty(name, value);
    return true;
}

UnitWithFadeEffects::Element UnitWithFadeEffects::getShownElement() const
{
    // show() sets at most one of the three flags, so the order of these tests does not matter.
    if (_fire)
        return Element::fire;
    if (_ice)
        return Element::ice;
    return _electro ? Element::electro : Element::none;
}

// An element counts while it has planned damage and the resistance is exactly 1; any other
// divisor, even one below 1, rules the tint out.
bool UnitWithFadeEffects::isActive(Element element) const
{
    const mlEffect& e = getEffect();
    switch (element)
    {
        case Element::fire:
            return e.negative.fireTotal > 0 && e.positive.fireResist == 1;
        case Element::ice:
            return e.negative.iceTotal > 0 && e.positive.iceResist == 1;
        case Element::electro:
            return e.negative.electroTotal > 0 && e.positive.electroResist == 1;
        case Element::none:
            break;
    }
    return false;
}

UnitWithFadeEffects::Element UnitWithFadeEffects::choose() const
{
    const Element shown = getShownElement();
    if (shown != Element::none && isActive(shown) && !_pulseEnded)
        return shown;
    // The next active element after the shown one, in the order fire, ice, electro.
    int start = 0;
    for (int i = 0; i < 3; ++i)
        if (kOrder[i] == shown)
            start = _pulseEnded ? i + 1 : i;
    // Wrapping round puts the shown element last after its pulse. With only fire active, start is
    // 1 and the search goes ice, electro, fire, so fire pulses again.
    for (int k = 0; k < 3; ++k)
    {
        const Element candidate = kOrder[(start + k) % 3];
        if (isActive(candidate))
            return candidate;
    }
    return Element::none;
}

// Each element has its own clock, which stands still while another element shows and later goes on
// from there.
float& UnitWithFadeEffects::clock(Element element)
{
    if (element == Element::fire)
        return _fireClock;
    return element == Element::ice ? _iceClock : _electroClock;
}

const engine::Color3B& UnitWithFadeEffects::colour(Element element) const
{
    if (element == Element::fire)
        return _fireColour;
    return element == Element::ice ? _iceColour : _electroColour;
}

void UnitWithFadeEffects::update(float dt)
{
    Unit::update(dt);
    const mlEffect::Negative& n = getEffect().negative;
    const bool burning = n.fire.timeLeft > 0 || n.ice.timeLeft > 0 || n.electro.timeLeft > 0;
    show(burning ? choose() : Element::none, dt);
}

void UnitWithFadeEffects::show(Element element, float dt)
{
    _fire = element == Element::fire;
    _ice = element == Element::ice;
    _electro = element == Element::electro;
    _pulseEnded = false;
    engine::Color3B tint = engine::Color3B::WHITE;
    if (element != Element::none)
    {
        float& c = clock(element);
        c += dt;
        if (c > 1)
        {
            // The remainder is kept so that the rhythm does not drift: 1.02 goes on from 0.02.
            c -= 1;
            _pulseEnded = true;
        }
        // A triangle wave: 0.25 s gives 0.5, 0.5 s gives the full 1, and 0.75 s gives 1.5, folded
        // back to 0.5.
        float t = c / 0.5f;
        if (t > 1)
            t = 2 - t;
        const engine::Color3B& target = colour(element);
        // Blends from white at t = 0 to the target at t = 1: at 0.5 a target channel of 0 gives
        // 127, while 255 stays 255.
        auto channel = [t](uint8_t value)
        { return static_cast<uint8_t>(255 * (1 + (value / 255.f - 1) * t)); };
        tint = engine::Color3B(channel(target.r), channel(target.g), channel(target.b));
    }
    // The comparison is with the node's present colour, so a colour set elsewhere is replaced on
    // the next update, by white when no element shows.
    if (!(tint == getColor()))
        setColor(tint);
}
