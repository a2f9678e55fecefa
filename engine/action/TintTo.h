#pragma once
// Changes the target's colour to (r, g, b), each channel rounded to the nearest step on the way.
#include "engine/action/ActionInterval.h"

namespace engine
{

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

}  // namespace engine
