#pragma once
// Calls a function once.
#include <functional>

#include "engine/action/ActionInstant.h"

namespace engine
{

class CallFunc : public ActionInstant
{
public:
    // An empty function calls nothing.
    static CallFunc* create(std::function<void()> function);
    CallFunc* clone() const override;
    // Another call of the same function: played backwards it is still called at that moment.
    CallFunc* reverse() const override;
    void update(float t) override;

protected:
    CallFunc() = default;

private:
    std::function<void()> _function;
};

}  // namespace engine
