#pragma once
// The GPU side of the renderer's geometry: one vertex buffer and one index buffer, each filled once per
// pass with everything the pass draws, and draws of index ranges out of them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <GLES2/gl2.h>

#include "engine/desktop/BatchVertex.h"
#include "engine/desktop/GLStateCache.h"

namespace engine
{

class VertexBatch
{
public:
    VertexBatch() = default;
    VertexBatch(const VertexBatch&) = delete;
    VertexBatch& operator=(const VertexBatch&) = delete;
    ~VertexBatch();

    // Uploads the pass and points the vertex attributes at it.
    void upload(const std::vector<BatchVertex>& vertices, const std::vector<uint16_t>& indices,
                GLStateCache& gl);
    // Draws `count` uploaded indices from `first` with the program and texture bound now.
    void draw(size_t first, size_t count, GLStateCache& gl);
    // The context that held the buffers is gone: make new ones on the next upload.
    void forgetBuffers();

private:
    void pointAttributes(GLStateCache& gl);

    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
};

}  // namespace engine
