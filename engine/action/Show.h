#pragma once
// Makes the target visible.
#include "engine/action/ActionInstant.h"

namespace engine
{

class Show : public ActionInstant
{
public:
    static Show* create();
    Show* clone() const override;
    // Hide.
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    Show() = default;
};

}  // namespace engine
