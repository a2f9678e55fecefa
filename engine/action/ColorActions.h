#pragma once
// Actions on the target's opacity, colour and visibility over time.
#include <cstdint>

#include "engine/action/ActionInterval.h"

namespace engine
{

// Changes the target's opacity to a value (0-255), rounded to the nearest step on the way.
class FadeTo : public ActionInterval
{
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    // Null: the opacity it started from is known only once it runs.
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;

    uint8_t _to = 255;

private:
    uint8_t _from = 255;
};

// Fades the target in to full opacity (255).
class FadeIn : public FadeTo
{
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    // A FadeOut of the same duration.
    FadeTo* reverse() const override;

protected:
    FadeIn() = default;
};

// Fades the target out to opacity 0.
class FadeOut : public FadeTo
{
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    // A FadeIn of the same duration.
    FadeTo* reverse() const override;

protected:
    FadeOut() = default;
};

// Changes the target's colour to (r, g, b), each channel rounded to the nearest step on the way.
class TintTo : public ActionInterval
{
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    bool init(float duration, const Color3B& color);
    TintTo* clone() const override;
    // Null: the colour it started from is known only once it runs.
    TintTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo() = default;

private:
    Color3B _to;
    Color3B _from;
};

// Adds (dr, dg, db) to the target's colour over the duration; channels stay within 0-255.
class TintBy : public ActionInterval
{
public:
    static TintBy* create(float duration, int dr, int dg, int db);
    bool init(float duration, int dr, int dg, int db);
    TintBy* clone() const override;
    // The opposite deltas.
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintBy() = default;

private:
    int _dr = 0;
    int _dg = 0;
    int _db = 0;
    Color3B _from;
};

// Hides and shows the target `times` times over the duration; each blink is hidden for its first
// half. At the end, or when stopped earlier, the target gets back the visibility it had at the start.
class Blink : public ActionInterval
{
public:
    // 0 times leaves the visibility alone.
    static Blink* create(float duration, int times);
    bool init(float duration, int times);
    Blink* clone() const override;
    // The same blinking.
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Blink() = default;

private:
    int _times = 0;
    bool _originalVisible = true;
};

}  // namespace engine
