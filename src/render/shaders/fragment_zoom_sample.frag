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

void main() {
    fragColor = texture(image, uvOrigin + vTexCoord * uvSize);
}
