#pragma once
// The geometry of one pass into a target, grouped into as few draw commands as drawing order allows.
// Each piece comes with a state (an index the caller gives to a texture, blend, program and scissor
// combination). A piece joins the latest command of its state when nothing drawn after that command
// overlaps it, else it starts a new command at the end: pieces that overlap keep their order, pieces
// that cannot overlap may be drawn in another. Overlap is judged on a grid over the target, so it errs
// towards "overlaps".
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Types.h"
#include "engine/desktop/BatchVertex.h"

namespace engine
{

class DrawBatcher
{
public:
    // 16-bit indices: at most this many vertices per pass.
    static constexpr size_t kMaxVertices = 65535;
    static constexpr int kGridCells = 32;

    struct Command
    {
        int state = 0;
        std::vector<uint16_t> indices;
    };

    // Empties the pass; `extent`: the world units across the target.
    void begin(const Size& extent);
    bool empty() const { return _used == 0; }
    bool hasRoomFor(size_t vertices) const { return _vertices.size() + vertices <= kMaxVertices; }
    // Corners bottom-left, bottom-right, top-left, top-right.
    void addQuad(int state, const BatchVertex& bl, const BatchVertex& br, const BatchVertex& tl,
                 const BatchVertex& tr);
    // Indices relative to the first of `vertices`.
    void addTriangles(int state, const std::vector<BatchVertex>& vertices, const std::vector<uint16_t>& indices);

    const std::vector<BatchVertex>& vertices() const { return _vertices; }
    size_t commandCount() const { return _used; }
    const Command& command(size_t i) const { return _commands[i]; }
    // Every command's indices one after the other into `indices`; `firsts` gets each command's first.
    void joinIndices(std::vector<uint16_t>& indices, std::vector<size_t>& firsts) const;

private:
    struct CellRange
    {
        int x0, y0, x1, y1;
    };
    CellRange cellsOf(const BatchVertex* vertices, size_t count) const;
    // The command the piece over `cells` joins; marks the cells as drawn by it.
    Command& place(int state, const CellRange& cells);

    std::vector<BatchVertex> _vertices;
    // Reused from pass to pass; the first `_used` are this pass's.
    std::vector<Command> _commands;
    size_t _used = 0;
    // Per state, the last command of it (-1: none yet).
    std::vector<int> _lastOfState;
    // Per cell, the last command that draws over it (-1: none).
    std::array<int, kGridCells * kGridCells> _cells{};
    float _cellsPerUnitX = 0.f;
    float _cellsPerUnitY = 0.f;
};

}  // namespace engine
