#pragma once

#include <span>
#include <string_view>

namespace tamrix {

// A file compiled into the program, named by its file name without extension.
struct EmbeddedFile {
    std::string_view name;
    std::string_view contents;
};

// The GLSL ES sources of src/render/shaders/.
std::span<const EmbeddedFile> embeddedShaders();
// The images of resources/Cursors/.
std::span<const EmbeddedFile> embeddedCursors();

} // namespace tamrix
