#pragma once
// Changes the target's opacity to a value (0-255), rounded to the nearest step on the way.
#include <cstdint>

#include "engine/action/ActionInterval.h"

namespace engine
{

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

}  // namespace engine
