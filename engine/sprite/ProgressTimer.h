#pragma once
// A progress bar over a sprite: a bar that grows from its midpoint, or a radial sweep clockwise from
// twelve o'clock around it. The visible part is computed here, in node space with texture coordinates
// (fractions of the sprite's drawn quad, so trimmed and rotated frames work), for the backend to draw
// with the sprite's texture, blend function and program.
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/node/Node.h"
#include "engine/render/TexturedQuad.h"

namespace engine
{
class Sprite;

class ProgressTimer : public Node
{
public:
    enum class Type
    {
        RADIAL,
        BAR,
    };

    // `sprite` may be null (set later); radial, 0 %, midpoint (0.5, 0.5), bar change rate (1, 1).
    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    Sprite* getSprite() const { return _sprite.get(); }
    // The content size becomes the sprite's; the sprite is the timer's own, not a child.
    void setSprite(Sprite* sprite);
    Type getType() const { return _type; }
    void setType(Type type) { _type = type; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }
    // Where the bar grows from / the radial centre, as a fraction of the sprite; clamped to 0..1.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return _midpoint; }
    // Per axis, how much the bar's extent follows the percentage: (1, 0) grows in x only, the y extent
    // staying full. Clamped to 0..1.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    // Radial: sweeps counter-clockwise. Bar: shows the part outside the bar instead.
    void setReverseDirection(bool reverse) { _reverseDirection = reverse; }
    bool isReverseDirection() const { return _reverseDirection; }

    // Also given to the sprite.
    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;
    // The timer's displayed colour and opacity, colour multiplied by opacity for premultiplied textures.
    Color4B getVertexColor() const;

    // BAR: the visible rectangles (one; up to four when reversed); none at 0 %.
    std::vector<TexturedQuad> getBarQuads() const;
    // RADIAL: a triangle fan, the centre first, then the swept edge points in sweep order; empty at 0 %.
    std::vector<TexturedVertex> getRadialFan() const;

    void accept(NodeVisitor& visitor) override;

private:
    ProgressTimer() = default;
    TexturedQuad quadOf(const Vec2& lo, const Vec2& hi) const;

    RefPtr<Sprite> _sprite;
    Type _type = Type::RADIAL;
    float _percentage = 0.f;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1.f, 1.f};
    bool _reverseDirection = false;
};

}  // namespace engine
