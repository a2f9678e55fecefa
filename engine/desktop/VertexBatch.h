#pragma once
// Triangles gathered for one draw call: world-space vertices with texture coordinates and colours,
// indexed, streamed to the GPU when drawn.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <GLES2/gl2.h>

namespace engine
{

struct BatchVertex
{
    float x = 0.f, y = 0.f;
    float u = 0.f, v = 0.f;
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

class VertexBatch
{
public:
    // 16-bit indices: at most this many vertices per draw.
    static constexpr size_t kMaxVertices = 65535;

    VertexBatch() = default;
    VertexBatch(const VertexBatch&) = delete;
    VertexBatch& operator=(const VertexBatch&) = delete;
    ~VertexBatch();

    bool empty() const { return _indices.empty(); }
    bool hasRoomFor(size_t vertices) const { return _vertices.size() + vertices <= kMaxVertices; }
    // Corners bottom-left, bottom-right, top-left, top-right.
    void addQuad(const BatchVertex& bl, const BatchVertex& br, const BatchVertex& tl, const BatchVertex& tr);
    // Indices relative to the first of `vertices`.
    void addTriangles(const std::vector<BatchVertex>& vertices, const std::vector<uint16_t>& indices);
    // Draws everything gathered with the program and texture bound now, then empties the batch.
    void draw();
    // The context that held the buffers is gone: make new ones on the next draw.
    void forgetBuffers();

private:
    std::vector<BatchVertex> _vertices;
    std::vector<uint16_t> _indices;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
};

}  // namespace engine
