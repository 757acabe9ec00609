// Feeds arbitrary bytes to the "project.json" reader. Whatever it accepts must write back and
// read again as the same project.
#include "model/JsonError.h"
#include "model/ProjectData.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// Built-in backgrounds as an installation lists them; the reader only matches base names.
const std::vector<tamrix::BackgroundImageSource>& builtIns() {
    static const std::vector<tamrix::BackgroundImageSource> list{
        {"12 Dark", "/share/Backgrounds/12-Dark.jpeg", "/share/Backgrounds/Thumbnails/12-Dark.jpg", true},
        {"photo 01", "/share/Backgrounds/photo-01-unsplash.jpeg",
         "/share/Backgrounds/Thumbnails/photo-01-unsplash.jpg", true},
    };
    return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tamrix::ProjectData project;
    try {
        project = tamrix::decodeProjectJson(text, builtIns());
    } catch (const tamrix::JsonDecodeError&) {
        return 0;
    }
    const std::string written = tamrix::encodeProjectJson(project);
    if (!(tamrix::decodeProjectJson(written, builtIns()) == project)) {
        std::fprintf(stderr, "project changed on a write and read:\n%s\n", written.c_str());
        std::abort();
    }
    return 0;
}
