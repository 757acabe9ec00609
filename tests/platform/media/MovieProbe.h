#pragma once

// Reads movies back with the ffprobe and ffmpeg tools, so that the writer is checked by a reader
// that is not ours.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace media::test {

// ffprobe -show_format -show_streams (with frame counts) as JSON; null when ffprobe fails.
nlohmann::json probeMovie(const std::filesystem::path& movie);
// The first stream of the given codec_type ("video", "audio"), or null.
nlohmann::json streamOfType(const nlohmann::json& probe, const std::string& type);
// Presentation times (seconds) of every packet of the first video stream, in presentation order.
std::vector<double> videoPacketTimes(const std::filesystem::path& movie);
// Presentation times (seconds) of the key frames of the first video stream, in presentation order.
std::vector<double> videoKeyFrameTimes(const std::filesystem::path& movie);
// Where each packet of the first video stream lies in the file (offset, size), in decode order.
std::vector<std::pair<int64_t, int64_t>> videoPacketPlaces(const std::filesystem::path& movie);
// The first audio track decoded to mono float at 48 kHz.
std::vector<float> decodeAudioMono(const std::filesystem::path& movie);
// One decoded video frame (0-based index) as RGB, 3 bytes per pixel, converted with BT.709 limited range.
std::vector<uint8_t> decodeVideoFrameRgb(const std::filesystem::path& movie, int index, int width,
                                         int height);

} // namespace media::test
