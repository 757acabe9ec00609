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

layout(location = 0) out vec4 fragColor;

void main() {
    fragColor = color;
}
