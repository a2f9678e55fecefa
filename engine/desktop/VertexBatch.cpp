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

void VertexBatch::addQuad(const BatchVertex& bl, const BatchVertex& br, const BatchVertex& tl,
                          const BatchVertex& tr)
{
    auto base = uint16_t(_vertices.size());
    _vertices.insert(_vertices.end(), {bl, br, tl, tr});
    _indices.insert(_indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 1),
                                     uint16_t(base + 3), uint16_t(base + 2)});
}

void VertexBatch::addTriangles(const std::vector<BatchVertex>& vertices, const std::vector<uint16_t>& indices)
{
    auto base = uint16_t(_vertices.size());
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    for (uint16_t index : indices)
        _indices.push_back(uint16_t(base + index));
}

void VertexBatch::forgetBuffers()
{
    _vertexBuffer = 0;
    _indexBuffer = 0;
    _vertices.clear();
    _indices.clear();
}

void VertexBatch::draw()
{
    if (_indices.empty())
        return;
    if (!_vertexBuffer)
    {
        glGenBuffers(1, &_vertexBuffer);
        glGenBuffers(1, &_indexBuffer);
    }
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vertices.size() * sizeof(BatchVertex)), _vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(_indices.size() * sizeof(uint16_t)), _indices.data(),
                 GL_STREAM_DRAW);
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
    glDrawElements(GL_TRIANGLES, GLsizei(_indices.size()), GL_UNSIGNED_SHORT, nullptr);
    _vertices.clear();
    _indices.clear();
}

}  // namespace engine
