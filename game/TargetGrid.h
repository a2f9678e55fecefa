#pragma once
// A uniform grid over the map of the positions of possible targets, rebuilt for every target choice.
// A query answers the list positions of the units in a box in ascending order, so the choice can walk
// them in list order as if it walked the whole list.
#include <cstdint>
#include <vector>

#include "engine/base/Types.h"

class TargetGrid
{
public:
    // Forgets every entry and covers a map of that size with cells of `cell` units.
    void reset(const engine::Size& map, float cell);
    // Enters list position `index` at the point; points off the map are not entered.
    void insert(uint32_t index, const engine::Point& point);
    // Appends the positions entered inside [left, right] x [bottom, top], ascending.
    void query(float left, float bottom, float right, float top, std::vector<uint32_t>& out) const;
    size_t size() const { return _count; }

private:
    int column(float x) const;
    int row(float y) const;

    float _cell = 64;
    int _columns = 0;
    int _rows = 0;
    std::vector<std::vector<uint32_t>> _cells;
    size_t _count = 0;
};
