/*
 * Holds the shader sources as string constants. The two vertex shaders apply u_MVPMatrix and hand
 * the colour, and in one case the texture coordinate, on as varyings. The texture fragment shaders
 * all read v_color and v_texCoord, so each can pair with kPositionTextureColorVert; a varying
 * renamed on one side must be renamed on the other.
 */
#include "engine/render/BuiltinShaders.h"

namespace engine::shaders
{

// GLSL ES gives fragment shaders no default float precision, so they would not compile there
// without this. It is joined to the raw string after it by literal concatenation, and each
// directive needs its own \n to stand on a line.
#define TD_FRAGMENT_PRELUDE      \
    "#ifdef GL_ES\n"             \
    "precision mediump float;\n" \
    "#endif\n"

const char* const kPositionTextureColorVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying vec4 v_color;
varying vec2 v_texCoord;
void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const kPositionTextureColorFrag = TD_FRAGMENT_PRELUDE R"(
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main()
{
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

const char* const kPositionColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying vec4 v_color;
void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
}
)";

const char* const kPositionColorFrag = TD_FRAGMENT_PRELUDE R"(
varying vec4 v_color;
void main()
{
    gl_FragColor = v_color;
}
)";

// Reads only the texel's alpha, because an alpha-only texture samples as black in rgb and
// multiplying by that would lose the vertex colour.
const char* const kPositionTextureA8ColorFrag = TD_FRAGMENT_PRELUDE R"(
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main()
{
    gl_FragColor = vec4(v_color.rgb, v_color.a * texture2D(u_texture, v_texCoord).a);
}
)";

// The weights add up to 1, so white stays white; a pure red texel becomes grey 0.299.
const char* const kGrayscaleFrag = TD_FRAGMENT_PRELUDE R"(
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main()
{
    vec4 texel = texture2D(u_texture, v_texCoord);
    float grey = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = v_color * vec4(grey, grey, grey, texel.a);
}
)";

// The centre weighs 4, the four sides 2 each and the four corners 1 each: 4 + 8 + 4 = 16, hence
// the division, which keeps flat areas at their brightness. With u_radius 0 all nine taps hit the
// same point and the picture is unchanged.
const char* const kBlurFrag = TD_FRAGMENT_PRELUDE R"(
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec2 u_texelSize;
uniform float u_radius;
void main()
{
    vec2 dx = vec2(u_texelSize.x * u_radius, 0.0);
    vec2 dy = vec2(0.0, u_texelSize.y * u_radius);
    vec4 sum = texture2D(u_texture, v_texCoord) * 4.0;
    sum += (texture2D(u_texture, v_texCoord - dx) + texture2D(u_texture, v_texCoord + dx)) * 2.0;
    sum += (texture2D(u_texture, v_texCoord - dy) + texture2D(u_texture, v_texCoord + dy)) * 2.0;
    sum += texture2D(u_texture, v_texCoord - dx - dy) + texture2D(u_texture, v_texCoord + dx - dy);
    sum += texture2D(u_texture, v_texCoord - dx + dy) + texture2D(u_texture, v_texCoord + dx + dy);
    gl_FragColor = v_color * (sum / 16.0);
}
)";

#undef TD_FRAGMENT_PRELUDE

}  // namespace engine::shaders
