#pragma once
// Fades the target out to opacity 0.
#include "engine/action/FadeTo.h"

namespace engine
{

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

}  // namespace engine
