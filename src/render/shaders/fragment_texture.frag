#version 300 es
precision highp float;

uniform sampler2D image;

in vec2 vTexCoord;
layout(location = 0) out vec4 fragColor;

void main() {
    fragColor = texture(image, vTexCoord);
}
