/*
 * Defines small value types that hold plain numbers and own nothing, so they copy freely. Their ==
 * compares exactly, while equals() on points and sizes allows a tolerance. Rect is built from a
 * Vec2 origin and a Size, and AffineTransform maps points from one coordinate space to another.
 * The named constants are only declared inside their structs and defined after them, because a
 * constexpr object needs its type to be complete.
 */
#pragma once
// Value types of the engine: points, sizes, rectangles, colours, blend factors, 2D affine transforms.
#include <cmath>
#include <cstdint>

namespace engine
{

struct Vec2
{
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison: results of different calculations may differ in the last bit, for which
    // equals() is the better test.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    // Spares the square root where lengths are only compared with each other.
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise from this vector with y pointing up: (1, 0) cross (0,
    // 1) is 1. Zero means the two are parallel or one is zero.
    constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    Vec2 normalized() const
    {
        float l = length();
        // A zero vector has no direction and stays zero instead of dividing by 0.
        return l > 0.f ? Vec2(x / l, y / l) : Vec2();
    }
    // The tolerance is absolute and applies to each axis separately. From 1024 upward neighbouring
    // floats lie more than 1e-4 apart, so there the default accepts equal values only.
    bool equals(const Vec2& o, float eps = 1e-4f) const
    {
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }

    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
};
using Point = Vec2;
inline constexpr Vec2 Vec2::ZERO{0.f, 0.f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.f, 0.f};

struct Size
{
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    // Explicit in both directions, so a size is not taken for a position by accident.
    explicit constexpr Size(const Vec2& v) : width(v.x), height(v.y) {}
    explicit constexpr operator Vec2() const { return {width, height}; }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    bool equals(const Size& o, float eps = 1e-4f) const
    {
        return std::fabs(width - o.width) <= eps && std::fabs(height - o.height) <= eps;
    }

    static const Size ZERO;
};
inline constexpr Size Size::ZERO{0.f, 0.f};

// Origin is the corner with the smallest x and y, which holds only while width and height are not
// negative; nothing here normalises a negative size.
struct Rect
{
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    // Border points count as inside.
    constexpr bool containsPoint(const Vec2& p) const
    {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Border points count as outside.
    constexpr bool containsPointStrictly(const Vec2& p) const
    {
        return p.x > getMinX() && p.x < getMaxX() && p.y > getMinY() && p.y < getMaxY();
    }
    // Looks for a gap on either axis and reports an overlap when there is none. Touching edges
    // count: x ranges 0 to 10 and 10 to 15 have no gap, as 10 < 10 is false.
    constexpr bool intersectsRect(const Rect& r) const
    {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // The common part of both; a zero rectangle when they do not overlap.
    Rect intersection(const Rect& r) const;
    Rect unionWithRect(const Rect& r) const;
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
    // One side of zero or less is enough, so a line of width 5 and height 0 is empty although
    // containsPoint() still accepts points on it.
    constexpr bool isEmpty() const { return size.width <= 0.f || size.height <= 0.f; }

    static const Rect ZERO;
};
inline constexpr Rect Rect::ZERO{};

// Default construction gives white, which leaves a colour unchanged when multiplied with it.
struct Color3B
{
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t ar, uint8_t ag, uint8_t ab) : r(ar), g(ag), b(ab) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    static const Color3B WHITE;
    static const Color3B BLACK;
};
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};

struct Color4B
{
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t ar, uint8_t ag, uint8_t ab, uint8_t aa) : r(ar), g(ag), b(ab), a(aa) {}
    constexpr Color4B(const Color3B& c, uint8_t aa) : r(c.r), g(c.g), b(c.b), a(aa) {}
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }
};

// Channels normally run from 0 to 1, but nothing clamps them.
struct Color4F
{
    float r = 1.f;
    float g = 1.f;
    float b = 1.f;
    float a = 1.f;
    constexpr Color4F() = default;
    constexpr Color4F(float ar, float ag, float ab, float aa) : r(ar), g(ag), b(ab), a(aa) {}
    // Maps 0 to 0 and 255 to exactly 1; a byte of 51 becomes 51 / 255 = 0.2.
    constexpr explicit Color4F(const Color4B& c)
        : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f)
    {
    }
};

// Blend factors, with the values of the graphics standard so a backend can pass them on unchanged.
namespace blend
{
inline constexpr uint32_t ZERO = 0;
inline constexpr uint32_t ONE = 1;
inline constexpr uint32_t SRC_COLOR = 0x0300;
inline constexpr uint32_t ONE_MINUS_SRC_COLOR = 0x0301;
inline constexpr uint32_t SRC_ALPHA = 0x0302;
inline constexpr uint32_t ONE_MINUS_SRC_ALPHA = 0x0303;
inline constexpr uint32_t DST_ALPHA = 0x0304;
inline constexpr uint32_t ONE_MINUS_DST_ALPHA = 0x0305;
inline constexpr uint32_t DST_COLOR = 0x0306;
inline constexpr uint32_t ONE_MINUS_DST_COLOR = 0x0307;
}  // namespace blend

// The blended colour is source * src + destination * dst, with the factors applied per channel.
// The default equals ALPHA_PREMULTIPLIED.
struct BlendFunc
{
    uint32_t src = blend::ONE;
    uint32_t dst = blend::ONE_MINUS_SRC_ALPHA;
    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    static const BlendFunc DISABLE;
    static const BlendFunc ALPHA_PREMULTIPLIED;
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    static const BlendFunc ADDITIVE;
};
// Source times one plus destination times zero: the source simply replaces what was there.
inline constexpr BlendFunc BlendFunc::DISABLE{blend::ONE, blend::ZERO};
// For colours already multiplied by their alpha. Half-transparent red is stored as (0.5, 0, 0,
// 0.5); over white its red channel gives 0.5 + 1 * (1 - 0.5) = 1.
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{blend::ONE, blend::ONE_MINUS_SRC_ALPHA};
// For colours stored without that multiplication: the same red is (1, 0, 0, 0.5), and the source
// factor supplies the missing 0.5.
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA};
// Keeps the destination in full and adds the alpha-weighted source, so drawing can only brighten.
inline constexpr BlendFunc BlendFunc::ADDITIVE{blend::SRC_ALPHA, blend::ONE};

// x' = a*x + c*y + tx;  y' = b*x + d*y + ty
struct AffineTransform
{
    // The defaults form the identity. (a, b) is where the x unit vector goes, (c, d) where the y
    // unit vector goes, and (tx, ty) is the image of the origin.
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f;
    float tx = 0.f, ty = 0.f;

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The transform that applies `inner` first, then this one.
    AffineTransform concat(const AffineTransform& inner) const
    {
        // Order matters. With this one scaling by 2 and moving x by 10, and inner moving x by 3,
        // tx becomes 2 * 3 + 10 = 16; x = 1 then maps to 2 + 16 = 18, the same as 1 + 3 = 4
        // followed by 2 * 4 + 10.
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
                b * inner.c + d * inner.d,        a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    // The identity where there is no inverse.
    AffineTransform inverted() const
    {
        // The determinant is the factor by which areas scale; 0 means the plane collapses to a
        // line or point and cannot be restored. Only an exact 0 is caught, so a tiny value yields
        // very large entries.
        float det = a * d - b * c;
        if (det == 0.f)
            return {};
        float inv = 1.f / det;
        // Scaling by 2 and moving x by 10 has determinant 4, so a becomes 2 / 4 = 0.5 and tx
        // becomes (0 - 2 * 10) / 4 = -5; x = 18 goes back to 9 - 5 = 4.
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    Rect applyToRect(const Rect& r) const;

    static const AffineTransform IDENTITY;
};
inline constexpr AffineTransform AffineTransform::IDENTITY{};

}  // namespace engine
