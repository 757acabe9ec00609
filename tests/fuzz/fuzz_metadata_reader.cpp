// Feeds arbitrary bytes to the "metadata.json" reader. Whatever it accepts must write back and
// read again as the same metadata.
#include "model/JsonError.h"
#include "model/MetadataFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string written;
    try {
        written = tamrix::encodeMetadataJson(tamrix::decodeMetadataJson(text));
    } catch (const tamrix::JsonDecodeError&) {
        return 0;
    }
    // The metadata has no equality of its own; what it writes stands for it. A click read
    // without an id got a fresh one, which the first write already holds.
    const std::string again = tamrix::encodeMetadataJson(tamrix::decodeMetadataJson(written));
    if (again != written) {
        std::fprintf(stderr, "metadata changed on a write and read:\n%s\n%s\n", written.c_str(),
                     again.c_str());
        std::abort();
    }
    return 0;
}
