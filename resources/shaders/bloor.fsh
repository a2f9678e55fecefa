// A 5 x 5 binomial blur. The weights are symmetric and sum to exactly 1 and samples stay inside the
// texture, so blurring its own output again neither shifts, brightens, darkens nor pulls in the opposite
// edge: repeated passes only smooth further. u_texelSize is 1 / texture size in pixels and u_radius the
// distance between taps in texels; unless a node sets them, the renderer gives its texture's texel size and 1.
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec2 u_texelSize;
uniform float u_radius;

float weight(int i)
{
    if (i == 0)
        return 6.0;
    if (i == -1 || i == 1)
        return 4.0;
    return 1.0;
}

void main()
{
    vec2 spacing = u_texelSize * u_radius;
    vec2 lowest = u_texelSize * 0.5;
    vec2 highest = vec2(1.0) - lowest;
    vec4 sum = vec4(0.0);
    for (int y = -2; y <= 2; ++y)
    {
        for (int x = -2; x <= 2; ++x)
        {
            vec2 at = clamp(v_texCoord + vec2(float(x), float(y)) * spacing, lowest, highest);
            sum += texture2D(u_texture, at) * (weight(x) * weight(y));
        }
    }
    gl_FragColor = v_color * (sum / 256.0);
}
