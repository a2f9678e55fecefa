/*
 * Sorts list positions into square cells stored row by row in one vector. insert() and query()
 * share column() and row(), so a box covering a point always visits the cell that holds it. Until
 * the first reset() there are no columns, and insert() takes nothing.
 */
#include "game/TargetGrid.h"

#include <algorithm>
#include <cmath>

void TargetGrid::reset(const engine::Size& map, float cell)
{
    _cell = cell > 0 ? cell : 64;
    // Rounded up so the last cell covers the map's edge: a width of 1000 with cells of 64 gives 16
    // columns. At least one cell exists even for an empty map.
    _columns = std::max(1, static_cast<int>(std::ceil(map.width / _cell)));
    _rows = std::max(1, static_cast<int>(std::ceil(map.height / _cell)));
    _cells.resize(static_cast<size_t>(_columns) * static_cast<size_t>(_rows));
    // Clearing each cell instead of the outer vector keeps the cells' memory for the next rebuild.
    for (std::vector<uint32_t>& entries : _cells)
        entries.clear();
    _count = 0;
}

int TargetGrid::column(float x) const
{
    // Clamped before the conversion: a box may reach far beyond the map.
    return static_cast<int>(std::clamp(std::floor(x / _cell), 0.f, static_cast<float>(_columns - 1)));
}

int TargetGrid::row(float y) const
{
    return static_cast<int>(std::clamp(std::floor(y / _cell), 0.f, static_cast<float>(_rows - 1)));
}

void TargetGrid::insert(uint32_t index, const engine::Point& point)
{
    // Written as a negation so that NaN coordinates are turned away too.
    if (!(point.x >= 0 && point.y >= 0 && point.x < _columns * _cell && point.y < _rows * _cell))
        return;
    _cells[static_cast<size_t>(row(point.y)) * static_cast<size_t>(_columns) +
           static_cast<size_t>(column(point.x))]
        .push_back(index);
    ++_count;
}

void TargetGrid::query(float left, float bottom, float right, float top, std::vector<uint32_t>& out) const
{
    const size_t first = out.size();
    // A box wholly off the grid must leave here, because clamping would move it onto the border
    // cells.
    if (_count == 0 || right < 0 || top < 0 || left >= _columns * _cell || bottom >= _rows * _cell)
        return;
    const int c0 = column(left);
    const int c1 = column(right);
    const int r0 = row(bottom);
    const int r1 = row(top);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
        {
            const std::vector<uint32_t>& entries =
                _cells[static_cast<size_t>(r) * static_cast<size_t>(_columns) + static_cast<size_t>(c)];
            // Whole cells are taken without testing their points, so the caller must still check
            // the exact range.
            out.insert(out.end(), entries.begin(), entries.end());
        }
    // Cells are visited row by row, which mixes the positions; only the part appended here is
    // sorted.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}
