#include "engine/desktop/VertexBatch.h"

#include <cstddef>

#include "engine/desktop/GLProgramStore.h"

namespace engine
{

VertexBatch::~VertexBatch()
{
    // Destroyed by the renderer while its context is current.
    if (_vertexBuffer)
        glDeleteBuffers(1, &_vertexBuffer);
    if (_indexBuffer)
        glDeleteBuffers(1, &_indexBuffer);
}

void VertexBatch::forgetBuffers()
{
    _vertexBuffer = 0;
    _indexBuffer = 0;
}

void VertexBatch::pointAttributes(GLStateCache& gl)
{
    const GLsizei stride = sizeof(BatchVertex);
    glEnableVertexAttribArray(GLProgramStore::kPositionLocation);
    glEnableVertexAttribArray(GLProgramStore::kTexCoordLocation);
    glEnableVertexAttribArray(GLProgramStore::kColorLocation);
    glVertexAttribPointer(GLProgramStore::kPositionLocation, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(BatchVertex, x)));
    glVertexAttribPointer(GLProgramStore::kTexCoordLocation, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(BatchVertex, u)));
    glVertexAttribPointer(GLProgramStore::kColorLocation, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(BatchVertex, r)));
    gl.count(6);
}

void VertexBatch::upload(const std::vector<BatchVertex>& vertices, const std::vector<uint16_t>& indices,
                         GLStateCache& gl)
{
    if (!_vertexBuffer)
    {
        glGenBuffers(1, &_vertexBuffer);
        glGenBuffers(1, &_indexBuffer);
        gl.count(2);
    }
    gl.bindArrayBuffer(_vertexBuffer);
    // Whole new contents each pass: the driver may hand out new storage instead of waiting for the GPU.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(BatchVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    gl.bindElementBuffer(_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STREAM_DRAW);
    gl.count(2);
    // Once a pass rather than once a buffer: nothing else may then leave other pointers behind.
    pointAttributes(gl);
}

void VertexBatch::draw(size_t first, size_t count, GLStateCache& gl)
{
    glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(first * sizeof(uint16_t)));
    gl.count();
}

}  // namespace engine
