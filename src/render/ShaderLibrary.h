#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tamrix {

// GLSL ES sources by function name ("vertex_passthrough", "fragment_texture", ...).
struct ShaderLibrary {
    std::map<std::string, std::string, std::less<>> functions;

    // The shaders compiled into the program.
    static ShaderLibrary builtIn();

    std::optional<std::string_view> source(std::string_view name) const;
};

} // namespace tamrix
