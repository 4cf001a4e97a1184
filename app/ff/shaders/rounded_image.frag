#version 440
// An image inside a rounded rectangle: the corners' edge is smoothed over one
// pixel, and `crop` picks the part of the texture the item shows
// (offset in xy, size in zw, as fractions of the texture).
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 itemSize;
    float radius;
    vec4 crop;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    vec2 halfSize = itemSize * 0.5;
    vec2 q = abs(qt_TexCoord0 * itemSize - halfSize) - (halfSize - vec2(radius));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    float coverage = clamp(0.5 - d, 0.0, 1.0);
    fragColor = texture(source, crop.xy + qt_TexCoord0 * crop.zw) * (coverage * qt_Opacity);
}
