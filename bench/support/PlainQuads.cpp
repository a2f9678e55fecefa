/*
 * Draws coloured, textured rectangles with bare OpenGL ES 2 calls. The constructor makes the
 * indices, program, buffers and a white texture; build turns centres and half sizes into
 * _vertices, and draw uploads vertices and indices anew on each call before its single
 * glDrawElements. build must come before draw, since the indices refer to the vertices it makes.
 * Both depend on the same layout of five floats per vertex.
 */
#include "bench/support/PlainQuads.h"

#include <cstring>
#include <string>
#include <utility>

namespace td::bench
{
namespace
{
GLuint compile(GLenum kind, const std::string& source)
{
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// Carries four 0xFF bytes in a float's bits, which draw hands to GL as four normalized bytes, so
// each channel reads 1.0. As a float this pattern is a NaN: memcpy keeps the bits where a cast
// would convert the number, and the value must only be copied, not calculated with.
float packedWhite()
{
    const uint32_t white = 0xFFFFFFFFu;
    float packed = 0;
    std::memcpy(&packed, &white, sizeof packed);
    return packed;
}
}  // namespace

// Each quad has four vertices and six indices: quad 2 gets 8, 9, 10 and 9, 11, 10, two triangles
// sharing the edge from 9 to 10.
PlainQuads::PlainQuads(std::vector<engine::Vec2> centres, std::vector<engine::Vec2> halves, int width, int height)
    : _centres(std::move(centres)), _halves(std::move(halves)), _width(width), _height(height)
{
    // Quads beyond what 16-bit indices reach share the first ones' indices; the floor stays one call.
    for (size_t q = 0; q < _centres.size() && q * 4 + 3 < 65536; ++q)
        for (uint16_t k : {0, 1, 2, 1, 3, 2})
            _indices.push_back(static_cast<uint16_t>(q * 4 + k));
    _program = glCreateProgram();
    // The shader maps pixels to clip space: a width of 1366 gives 683.0, so x = 0 becomes -1 and x
    // = 1366 becomes 1. The ".0" is needed because GLSL ES does not convert integers to floats
    // implicitly.
    const std::string half = std::to_string(width / 2) + ".0, " + std::to_string(height / 2) + ".0";
    glAttachShader(_program, compile(GL_VERTEX_SHADER, "attribute vec2 p; attribute vec2 t; attribute vec4 c;"
                                                       "varying vec2 vt; varying vec4 vc; void main() {"
                                                       "vt = t; vc = c; gl_Position = vec4(p / vec2(" +
                                                           half + ") - 1.0, 0.0, 1.0); }"));
    glAttachShader(_program, compile(GL_FRAGMENT_SHADER, "precision mediump float; uniform sampler2D s;"
                                                         "varying vec2 vt; varying vec4 vc; void main() {"
                                                         "gl_FragColor = texture2D(s, vt) * vc; }"));
    // Locations take effect at linking, so they are bound before glLinkProgram; draw relies on 0,
    // 1 and 2.
    glBindAttribLocation(_program, 0, "p");
    glBindAttribLocation(_program, 1, "t");
    glBindAttribLocation(_program, 2, "c");
    glLinkProgram(_program);
    glGenBuffers(1, &_buffer);
    glGenBuffers(1, &_elements);
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    // Sampling white leaves the vertex colour unchanged when the fragment shader multiplies the
    // two.
    std::vector<uint8_t> white(64 * 64 * 4, 255);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    // The default minifying filter expects mipmaps. With only level 0 uploaded, the texture would
    // be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

void PlainQuads::build()
{
    // Clearing keeps the capacity, so later builds of the same quads need no new allocation.
    _vertices.clear();
    const float colour = packedWhite();
    for (size_t q = 0; q < _centres.size(); ++q)
    {
        const engine::Vec2 c = _centres[q], h = _halves[q];
        // The order is lower left, lower right, upper left, upper right, as the index pattern
        // expects. Centre (10, 20) with half size (4, 3) starts with x = 6, y = 17, u = 0, v = 1.
        const float corners[4][4] = {{c.x - h.x, c.y - h.y, 0, 1},
                                     {c.x + h.x, c.y - h.y, 1, 1},
                                     {c.x - h.x, c.y + h.y, 0, 0},
                                     {c.x + h.x, c.y + h.y, 1, 0}};
        for (const auto& corner : corners)
            _vertices.insert(_vertices.end(), {corner[0], corner[1], corner[2], corner[3], colour});
    }
}

void PlainQuads::draw(GLuint framebuffer)
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, _width, _height);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(_program);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glEnable(GL_BLEND);
    // This blend expects colours already multiplied by their alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vertices.size() * sizeof(float)), _vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _elements);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(_indices.size() * 2), _indices.data(), GL_STREAM_DRAW);
    const GLsizei stride = 5 * sizeof(float);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    // With a buffer bound, the pointer arguments are byte offsets: the position takes bytes 0 to
    // 7, the texture coordinates 8 to 15 and the colour 16 to 19 of each 20-byte vertex.
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(16));
    glDrawElements(GL_TRIANGLES, GLsizei(_indices.size()), GL_UNSIGNED_SHORT, nullptr);
}

}  // namespace td::bench
