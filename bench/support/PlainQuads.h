#pragma once
// The plain-code floor of drawing sprites: the same rectangles, made into vertices in one loop and
// drawn with one call of one program on one texture. Needs a current GL context.
#include <cstdint>
#include <vector>

#include <GLES2/gl2.h>

#include "engine/base/Types.h"

namespace td::bench
{

class PlainQuads
{
public:
    // Rectangles by centre and half size, on a frame of that size.
    PlainQuads(std::vector<engine::Vec2> centres, std::vector<engine::Vec2> halves, int width, int height);
    // The vertices of every rectangle: the CPU part.
    void build();
    // One draw of them into the framebuffer (after build).
    void draw(GLuint framebuffer);
    const std::vector<float>& vertices() const { return _vertices; }
    size_t size() const { return _centres.size(); }

private:
    std::vector<engine::Vec2> _centres;
    std::vector<engine::Vec2> _halves;
    int _width;
    int _height;
    // x, y, u, v and a colour packed in a float's bits, per vertex.
    std::vector<float> _vertices;
    std::vector<uint16_t> _indices;
    GLuint _program = 0, _buffer = 0, _elements = 0, _texture = 0;
};

}  // namespace td::bench
