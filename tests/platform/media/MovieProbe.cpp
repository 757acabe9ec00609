#include "MovieProbe.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

namespace media::test {
namespace {

std::string quoted(const std::filesystem::path& path) {
    std::string text = "'";
    for (char c : path.string()) {
        if (c == '\'')
            text += "'\\''";
        else
            text += c;
    }
    return text + "'";
}

std::string run(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::string output;
    std::array<char, 65536> chunk{};
    size_t got;
    while ((got = fread(chunk.data(), 1, chunk.size(), pipe.get())) > 0)
        output.append(chunk.data(), got);
    return output;
}

// The packets of the first video stream with the given entries, in decode order; empty when ffprobe fails.
nlohmann::json videoPackets(const std::filesystem::path& movie, const std::string& entries) {
    std::string output = run("ffprobe -v error -select_streams v:0 -show_entries packet=" + entries +
                             " -print_format json " + quoted(movie) + " 2>/dev/null");
    auto json = nlohmann::json::parse(output, nullptr, false);
    if (json.is_discarded() || !json.contains("packets")) return nlohmann::json::array();
    return json["packets"];
}

} // namespace

nlohmann::json probeMovie(const std::filesystem::path& movie) {
    std::string output = run("ffprobe -v error -count_frames -print_format json -show_format -show_streams " +
                             quoted(movie) + " 2>/dev/null");
    auto json = nlohmann::json::parse(output, nullptr, false);
    return json.is_discarded() ? nlohmann::json() : json;
}

nlohmann::json streamOfType(const nlohmann::json& probe, const std::string& type) {
    if (!probe.contains("streams")) return nullptr;
    for (const auto& stream : probe["streams"])
        if (stream.value("codec_type", "") == type) return stream;
    return nullptr;
}

std::vector<double> videoPacketTimes(const std::filesystem::path& movie) {
    std::vector<double> times;
    for (const auto& packet : videoPackets(movie, "pts_time"))
        times.push_back(std::stod(packet.value("pts_time", "nan")));
    std::sort(times.begin(), times.end());
    return times;
}

std::vector<double> videoKeyFrameTimes(const std::filesystem::path& movie) {
    std::vector<double> times;
    for (const auto& packet : videoPackets(movie, "pts_time,flags"))
        if (packet.value("flags", "").find('K') != std::string::npos)
            times.push_back(std::stod(packet.value("pts_time", "nan")));
    std::sort(times.begin(), times.end());
    return times;
}

std::vector<std::pair<int64_t, int64_t>> videoPacketPlaces(const std::filesystem::path& movie) {
    std::vector<std::pair<int64_t, int64_t>> places;
    for (const auto& packet : videoPackets(movie, "pos,size"))
        places.emplace_back(std::stoll(packet.value("pos", "-1")), std::stoll(packet.value("size", "0")));
    return places;
}

std::vector<float> decodeAudioMono(const std::filesystem::path& movie) {
    std::string output =
        run("ffmpeg -v error -i " + quoted(movie) + " -map 0:a:0 -f f32le -ac 1 -ar 48000 - 2>/dev/null");
    std::vector<float> samples(output.size() / sizeof(float));
    std::copy_n(output.data(), samples.size() * sizeof(float), reinterpret_cast<char*>(samples.data()));
    return samples;
}

std::vector<uint8_t> decodeVideoFrameRgb(const std::filesystem::path& movie, int index, int width,
                                         int height) {
    std::string output =
        run("ffmpeg -v error -i " + quoted(movie) + " -vf \"select=eq(n\\," + std::to_string(index) +
            "),scale=in_color_matrix=bt709:in_range=tv:out_range=pc,format=rgb24\" -frames:v 1 "
            "-f rawvideo - 2>/dev/null");
    if (output.size() != static_cast<size_t>(width) * height * 3) return {};
    return std::vector<uint8_t>(output.begin(), output.end());
}

} // namespace media::test
