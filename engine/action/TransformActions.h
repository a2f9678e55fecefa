#pragma once
// Actions that turn, scale and skew the target.
#include "engine/action/ActionInterval.h"

namespace engine
{

// Rotates the target by an angle (degrees, clockwise-positive), any number of turns.
class RotateBy : public ActionInterval
{
public:
    static RotateBy* create(float duration, float angle);
    bool init(float duration, float angle);
    RotateBy* clone() const override;
    // The opposite angle.
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy() = default;

private:
    float _angle = 0.f;
    float _from = 0.f;
};

// Rotates the target to an angle (degrees, clockwise-positive) the short way round: it turns by the
// difference brought into (-180, 180] (exactly 180 turns clockwise) and ends at exactly the angle
// asked for, so it runs from the equivalent of its current angle that lies that difference before
// the end (from 350 to 10 it runs -10 .. 10; from 0 to 270 it runs 360 .. 270).
class RotateTo : public ActionInterval
{
public:
    static RotateTo* create(float duration, float angle);
    bool init(float duration, float angle);
    RotateTo* clone() const override;
    // Null: the angle it started from is known only once it runs.
    RotateTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo() = default;

private:
    float _to = 0.f;
    float _from = 0.f;
};

// Scales the target to (sx, sy).
class ScaleTo : public ActionInterval
{
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float sx, float sy);
    bool init(float duration, float sx, float sy);
    ScaleTo* clone() const override;
    // Null: the scale it started from is known only once it runs.
    ScaleTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;

    // x and y scales.
    Vec2 _given;
    Vec2 _from;
    Vec2 _to;
};

// Multiplies the target's scale by (sx, sy).
class ScaleBy : public ScaleTo
{
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float sx, float sy);
    ScaleBy* clone() const override;
    // Scales by the inverse factors; null when a factor is 0.
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    ScaleBy() = default;
};

// Skews the target to (skew x, skew y), in degrees.
class SkewTo : public ActionInterval
{
public:
    static SkewTo* create(float duration, float sx, float sy);
    bool init(float duration, float sx, float sy);
    SkewTo* clone() const override;
    // Null: the skew it started from is known only once it runs.
    SkewTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    SkewTo() = default;

    Vec2 _given;
    Vec2 _from;
    Vec2 _to;
};

// Adds (dx, dy) degrees to the target's skew.
class SkewBy : public SkewTo
{
public:
    static SkewBy* create(float duration, float dx, float dy);
    SkewBy* clone() const override;
    // The opposite skew.
    SkewBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    SkewBy() = default;
};

}  // namespace engine
