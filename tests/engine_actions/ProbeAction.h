#pragma once
// A custom interval action that records how it is driven.
#include <vector>

#include "engine/action/ActionInterval.h"

namespace td::test
{

class ProbeAction : public engine::ActionInterval
{
public:
    static ProbeAction* create(float duration);
    ProbeAction* clone() const override;
    ProbeAction* reverse() const override;
    void startWithTarget(engine::Node* target) override;
    void stop() override;
    void update(float t) override;

    std::vector<float> updates;
    int starts = 0;
    int stops = 0;

protected:
    ProbeAction() = default;
};

}  // namespace td::test
