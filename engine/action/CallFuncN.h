#pragma once
// Calls a function once with the target node.
#include <functional>

#include "engine/action/ActionInstant.h"

namespace engine
{

class CallFuncN : public ActionInstant
{
public:
    // An empty function calls nothing.
    static CallFuncN* create(std::function<void(Node*)> function);
    CallFuncN* clone() const override;
    // Another call of the same function.
    CallFuncN* reverse() const override;
    void update(float t) override;

protected:
    CallFuncN() = default;

private:
    std::function<void(Node*)> _function;
};

}  // namespace engine
