#pragma once
// GLSL ES 1.00 sources of the built-in programs (GLProgramCache); inputs as GLProgram describes them.
namespace engine::shaders
{
extern const char* const kPositionTextureColorVert;
extern const char* const kPositionTextureColorFrag;
extern const char* const kPositionColorVert;
extern const char* const kPositionColorFrag;
// Alpha-only textures (glyph atlases): the colour is the vertex colour, alpha the texture's.
extern const char* const kPositionTextureA8ColorFrag;
// Luminance of the texture colour, alpha kept, tinted by the vertex colour.
extern const char* const kGrayscaleFrag;
// A 3x3 weighted box blur; u_texelSize (vec2: 1 / texture size) and u_radius (float, texels between taps).
extern const char* const kBlurFrag;
}  // namespace engine::shaders
