#include "MovieEvents.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

namespace tamrix::test {
namespace {

constexpr int kRate = 48000;

using Pipe = std::unique_ptr<FILE, int (*)(FILE*)>;

Pipe openPipe(const std::string& command) {
    return Pipe(popen(command.c_str(), "r"), pclose);
}

std::string shellQuoted(const std::string& text) {
    std::string result = "'";
    for (char c : text)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

} // namespace

std::vector<double> flashTimes(const std::filesystem::path& movie, std::optional<desktop::Rect> part) {
    std::string graph = "movie=" + movie.string();
    if (part)
        graph += ",crop=" + std::to_string(std::lround(part->width)) + ":" +
                 std::to_string(std::lround(part->height)) + ":" + std::to_string(std::lround(part->x)) +
                 ":" + std::to_string(std::lround(part->y));
    graph += ",scale=1:1,format=gray,signalstats";
    // Each frame with its own time and mean brightness.
    Pipe pipe = openPipe("ffprobe -v error -f lavfi -i " + shellQuoted(graph) +
                         " -show_entries frame=pts_time:frame_tags=lavfi.signalstats.YAVG -of csv=p=0");
    std::vector<double> onsets;
    if (!pipe) return onsets;
    double previous = 255;
    std::array<char, 256> line{};
    while (fgets(line.data(), line.size(), pipe.get())) {
        double time = 0, level = 0;
        if (std::sscanf(line.data(), "%lf,%lf", &time, &level) != 2) continue;
        if (previous < 64 && level > 192) onsets.push_back(time);
        previous = level;
    }
    return onsets;
}

std::vector<double> clickTimes(const std::filesystem::path& movie, int audioTrack) {
    std::vector<double> onsets;
    const std::string track = std::to_string(audioTrack);
    double start = 0;
    {
        Pipe probe = openPipe("ffprobe -v error -select_streams a:" + track +
                              " -show_entries stream=start_time -of csv=p=0 " + shellQuoted(movie.string()));
        if (!probe || std::fscanf(probe.get(), "%lf", &start) != 1) return onsets;
    }
    // Read as it is decoded: an hour of audio is better not held whole.
    Pipe pipe = openPipe("ffmpeg -v error -i " + shellQuoted(movie.string()) + " -map 0:a:" + track +
                         " -f f32le -ac 1 -ar 48000 - 2>/dev/null");
    if (!pipe) return onsets;
    std::vector<float> chunk(kRate);
    int64_t index = 0;
    int64_t lastLoud = -kRate;
    size_t got;
    while ((got = fread(chunk.data(), sizeof(float), chunk.size(), pipe.get())) > 0) {
        for (size_t i = 0; i < got; ++i, ++index) {
            if (std::abs(chunk[i]) < 0.2f) continue;
            if (index - lastLoud > kRate / 2) onsets.push_back(start + static_cast<double>(index) / kRate);
            lastLoud = index;
        }
    }
    return onsets;
}

} // namespace tamrix::test
