#pragma once
// Makes the target invisible.
#include "engine/action/ActionInstant.h"

namespace engine
{

class Hide : public ActionInstant
{
public:
    static Hide* create();
    Hide* clone() const override;
    // Show.
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    Hide() = default;
};

}  // namespace engine
