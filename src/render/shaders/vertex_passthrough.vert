#version 300 es
// Every draw is a quad in clip space with texture coordinates whose (0, 0) is the image's top-left.
// Images are stored top row first, so the top of clip space has to land on framebuffer row 0:
// y is negated. Framebuffer row 0 is then the image's top row, gl_FragCoord counts pixels from
// the top-left corner, and a read-back gives the rows top first.

layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texCoord;

out vec2 vTexCoord;

void main() {
    vTexCoord = texCoord;
    gl_Position = vec4(position.x, -position.y, 0.0, 1.0);
}
