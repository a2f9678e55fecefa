#pragma once
// A tower's laboratory level: 0 while the tower is not available, 1 its basic form, up to 5.
#include <algorithm>

inline constexpr int kMaxLaboratoryLevel = 5;

// The level one step up from `level`, never past the last.
inline int nextLaboratoryLevel(int level)
{
    return std::min(level + 1, kMaxLaboratoryLevel);
}
