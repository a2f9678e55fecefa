#pragma once
// The names of states and events are small integers; callbacks take nothing and return nothing.
#include <functional>

namespace FiniteState
{
using Tag = int;
using CallBack = std::function<void()>;
}  // namespace FiniteState
