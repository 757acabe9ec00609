#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace tamrix::testing {

// A GIF read back with giflib, with every frame composed as a player shows it.
struct DecodedGif {
    int width = 0;
    int height = 0;
    // The loop count of the application extension; none when the file has no such extension.
    std::optional<int> loopCount;
    std::vector<int> delays;                 // hundredths, one per frame
    std::vector<std::vector<uint8_t>> shown; // RGB, width * height * 3 each, one per frame
    std::vector<int> storedPixelCounts;      // width * height of each stored image
    std::vector<bool> ownColourTables;       // whether each image has a local colour table
};

// Fails the running test (and returns none) when the file isn't a readable GIF.
std::optional<DecodedGif> decodeGif(const std::filesystem::path& path);

} // namespace tamrix::testing
