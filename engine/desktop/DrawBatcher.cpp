/*
 * Collects quads and triangles into one shared vertex list and sorts their indices into commands
 * by state. A pass starts with begin(), takes pieces through addQuad() and addTriangles(), and
 * ends with joinIndices() laying the commands' indices end to end. Both add methods find the grid
 * cells a piece covers and let place() pick its command. Callers check hasRoomFor() before adding,
 * because indices are 16 bits wide.
 */
#include "engine/desktop/DrawBatcher.h"

#include <algorithm>
#include <cmath>

namespace engine
{

void DrawBatcher::begin(const Size& extent)
{
    _vertices.clear();
    // Commands are kept and only their index lists emptied, so their memory serves the next pass.
    // Those from _used on hold no indices.
    for (size_t i = 0; i < _used; ++i)
        _commands[i].indices.clear();
    _used = 0;
    _lastOfState.clear();
    _cells.fill(-1);
    // An extent of zero gives a scale of zero: finite pieces then all share one cell, count as
    // overlapping and keep their order.
    _cellsPerUnitX = extent.width > 0.f ? kGridCells / extent.width : 0.f;
    _cellsPerUnitY = extent.height > 0.f ? kGridCells / extent.height : 0.f;
}

DrawBatcher::CellRange DrawBatcher::cellsOf(const BatchVertex* vertices, size_t count) const
{
    float x0 = vertices[0].x, x1 = x0, y0 = vertices[0].y, y1 = y0;
    for (size_t i = 1; i < count; ++i)
    {
        x0 = std::min(x0, vertices[i].x);
        x1 = std::max(x1, vertices[i].x);
        y0 = std::min(y0, vertices[i].y);
        y1 = std::max(y1, vertices[i].y);
    }
    // Outside the target a piece lands on the edge cells; one that is not a number covers all.
    auto cell = [](float units, float perUnit, int fallback)
    {
        // With an extent of 640 the scale is 0.05, so x = 100 falls in cell 5, and x = -10 gives
        // -1, clamped to 0.
        float c = std::floor(units * perUnit);
        if (std::isnan(c))
            return fallback;
        return int(std::clamp(c, 0.f, float(kGridCells - 1)));
    };
    return {cell(x0, _cellsPerUnitX, 0), cell(y0, _cellsPerUnitY, 0), cell(x1, _cellsPerUnitX, kGridCells - 1),
            cell(y1, _cellsPerUnitY, kGridCells - 1)};
}

DrawBatcher::Command& DrawBatcher::place(int state, const CellRange& cells)
{
    int latest = -1;
    for (int y = cells.y0; y <= cells.y1; ++y)
        for (int x = cells.x0; x <= cells.x1; ++x)
            latest = std::max(latest, _cells[size_t(y * kGridCells + x)]);
    if (size_t(state) >= _lastOfState.size())
        _lastOfState.resize(size_t(state) + 1, -1);
    int chosen = _lastOfState[size_t(state)];
    // Commands are drawn in index order, so joining one older than `latest` would put the piece
    // beneath something it must cover. Say state 0 has command 0 and state 1 has command 1: a
    // state 0 piece over command 1's cells starts command 2, one elsewhere joins command 0.
    if (chosen < 0 || chosen < latest)
    {
        if (_used == _commands.size())
            _commands.emplace_back();
        chosen = int(_used++);
        _commands[size_t(chosen)].state = state;
        _lastOfState[size_t(state)] = chosen;
    }
    // `chosen` is never below `latest` here, so a cell's number only grows during a pass.
    for (int y = cells.y0; y <= cells.y1; ++y)
        for (int x = cells.x0; x <= cells.x1; ++x)
            _cells[size_t(y * kGridCells + x)] = chosen;
    return _commands[size_t(chosen)];
}

void DrawBatcher::addQuad(int state, const BatchVertex& bl, const BatchVertex& br, const BatchVertex& tl,
                          const BatchVertex& tr)
{
    const size_t first = _vertices.size();
    _vertices.resize(first + 4);
    BatchVertex* corners = &_vertices[first];
    corners[0] = bl;
    corners[1] = br;
    corners[2] = tl;
    corners[3] = tr;
    Command& command = place(state, cellsOf(corners, 4));
    const auto base = uint16_t(first);
    const size_t at = command.indices.size();
    command.indices.resize(at + 6);
    uint16_t* indices = &command.indices[at];
    // Two triangles share the edge from bottom-right to top-left and wind the same way. With base
    // 8 they are 8, 9, 10 and 9, 11, 10.
    indices[0] = base;
    indices[1] = uint16_t(base + 1);
    indices[2] = uint16_t(base + 2);
    indices[3] = uint16_t(base + 1);
    indices[4] = uint16_t(base + 3);
    indices[5] = uint16_t(base + 2);
}

void DrawBatcher::addTriangles(int state, const std::vector<BatchVertex>& vertices,
                               const std::vector<uint16_t>& indices)
{
    if (vertices.empty() || indices.empty())
        return;
    auto base = uint16_t(_vertices.size());
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    Command& command = place(state, cellsOf(&_vertices[base], vertices.size()));
    for (uint16_t index : indices)
        command.indices.push_back(uint16_t(base + index));
}

void DrawBatcher::joinIndices(std::vector<uint16_t>& indices, std::vector<size_t>& firsts) const
{
    indices.clear();
    firsts.clear();
    for (size_t i = 0; i < _used; ++i)
    {
        // Counted in indices, not bytes: commands of 6 and 12 indices start at 0 and 6.
        firsts.push_back(indices.size());
        indices.insert(indices.end(), _commands[i].indices.begin(), _commands[i].indices.end());
    }
}

}  // namespace engine
