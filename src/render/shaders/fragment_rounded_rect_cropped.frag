#version 300 es
precision highp float;

layout(std140) uniform FragmentUniforms {
    vec4 color;
    vec2 rectOrigin;
    vec2 rectSize;
    float cornerRadius;
    vec2 uvOrigin;
    vec2 uvSize;
};

uniform sampler2D image;

in vec2 vTexCoord;
layout(location = 0) out vec4 fragColor;

// Coverage of the rounded rectangle at pixel position p (top-left origin), smoothed over a pixel.
float roundedRectCoverage(vec2 p) {
    vec2 halfSize = rectSize * 0.5;
    float radius = clamp(cornerRadius, 0.0, min(halfSize.x, halfSize.y));
    vec2 q = abs(p - (rectOrigin + halfSize)) - (halfSize - vec2(radius));
    float distance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    return clamp(0.5 - distance, 0.0, 1.0);
}

void main() {
    vec4 sampled = texture(image, uvOrigin + vTexCoord * uvSize);
    fragColor = vec4(sampled.rgb, sampled.a * roundedRectCoverage(gl_FragCoord.xy));
}
