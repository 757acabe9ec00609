#include "render/ShaderLibrary.h"

#include "render/EmbeddedFiles.h"

namespace tamrix {

ShaderLibrary ShaderLibrary::builtIn() {
    ShaderLibrary library;
    for (const EmbeddedFile& file : embeddedShaders())
        library.functions.emplace(std::string(file.name), std::string(file.contents));
    return library;
}

std::optional<std::string_view> ShaderLibrary::source(std::string_view name) const {
    const auto found = functions.find(name);
    if (found == functions.end()) return std::nullopt;
    return found->second;
}

} // namespace tamrix
