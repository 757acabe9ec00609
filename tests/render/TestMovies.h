#pragma once

#include <filesystem>
#include <string>

namespace tamrix::testing {

// Short movies made for a test, in a folder of their own under the temporary directory.
struct MovieSpec {
    int width = 160;
    int height = 90;
    double seconds = 1.0;
    int fps = 30;
    bool withAudio = false;
    // "pattern": a moving test pattern; "colour:<name or 0xRRGGBB>": one flat colour.
    std::string content = "pattern";
};

// A fresh, empty folder for one test suite in this process.
std::filesystem::path scratchFolder(const std::string& name);

// Writes an H.264 movie (with a 440 Hz AAC tone when asked). Fails the test on error.
void writeMovie(const std::filesystem::path& path, const MovieSpec& spec);

} // namespace tamrix::testing
