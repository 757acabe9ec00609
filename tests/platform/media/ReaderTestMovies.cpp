#include "ReaderTestMovies.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace readertest {
namespace {

// Five 12×18 blocks per half: bits 0–4 across the top, 5–9 across the bottom.
constexpr int kBlockWidth = 12;
constexpr int kBlockHeight = 18;
constexpr int kBitsPerRow = 5;

std::string nameOf(const CodedMovie& m) {
    std::ostringstream name;
    name << "coded-" << m.seconds << "s-" << m.fps << "fps-" << m.toneHz << "hz-" << m.audioRate << "-"
         << m.audioChannels << "." << m.container;
    return name.str();
}

} // namespace

std::filesystem::path makeCodedMovie(const CodedMovie& m) {
    std::filesystem::path folder = std::filesystem::path(TAMRIX_BINARY_DIR) / "test-movies";
    std::filesystem::create_directories(folder);
    std::filesystem::path path = folder / nameOf(m);
    if (std::filesystem::exists(path)) return path;

    std::filesystem::path partial = folder / (std::to_string(getpid()) + "-" + nameOf(m));
    std::ostringstream command;
    command << "ffmpeg -nostdin -v error -y -f lavfi -i \"nullsrc=s=64x36:r=" << m.fps << ":d=" << m.seconds
            << ",format=gray,geq=lum='if(lt(X\\," << kBlockWidth * kBitsPerRow
            << ")\\,16+219*mod(floor(N/pow(2\\,floor(X/" << kBlockWidth << ")+" << kBitsPerRow << "*floor(Y/"
            << kBlockHeight << ")))\\,2)\\,16)',format=yuv420p\"";
    if (m.toneHz > 0)
        command << " -f lavfi -i \"sine=f=" << m.toneHz << ":r=" << m.audioRate << ":d=" << m.seconds
                << ",pan=" << (m.audioChannels == 1 ? "mono|c0=c0" : "stereo|c0=c0|c1=c0")
                << "\" -c:a aac -b:a 96k";
    // Short GOPs with B-frames, so that reading has to seek and reorder.
    command << " -c:v libx264 -preset ultrafast -g 20 -bf 2 -crf 18 -f " << m.container << " " << partial;
    if (std::system(command.str().c_str()) != 0) throw std::runtime_error("ffmpeg failed: " + command.str());
    std::filesystem::rename(partial, path);
    return path;
}

int frameNumberOf(const media::PixelBuffer& frame) {
    int number = 0;
    for (int bit = 0; bit < 2 * kBitsPerRow; ++bit) {
        int x = (bit % kBitsPerRow) * kBlockWidth + kBlockWidth / 2;
        int y = (bit / kBitsPerRow) * kBlockHeight + kBlockHeight / 2;
        const uint8_t* pixel = frame.data() + y * frame.stride() + x * 4;
        if (pixel[1] > 128) number |= 1 << bit;
    }
    return number;
}

double toneFrequency(const std::vector<float>& interleaved, int channels, int sampleRate) {
    size_t frames = interleaved.size() / channels;
    int crossings = 0;
    size_t first = 0, last = 0;
    for (size_t i = 1; i < frames; ++i) {
        float before = interleaved[(i - 1) * channels];
        float now = interleaved[i * channels];
        if (before < 0 && now >= 0) {
            if (crossings == 0) first = i;
            last = i;
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    return (crossings - 1) / (static_cast<double>(last - first) / sampleRate);
}

std::shared_ptr<media::Composition> composeSlices(const media::FileAsset& source,
                                                  const std::vector<Slice>& slices) {
    using namespace media;
    auto composition = std::make_shared<Composition>();
    std::vector<std::pair<int32_t, int32_t>> pairs; // composition track, source track
    for (MediaType type : {MediaType::video, MediaType::audio})
        for (const AssetTrack& t : source.tracks(type))
            pairs.emplace_back(composition->addTrack(type), t.trackID);
    const double length = source.duration().seconds();
    Time cursor = Time::zero();
    for (const Slice& slice : slices) {
        Time start = Time::fromSeconds(length * slice.start);
        Time duration = Time::fromSeconds(length * slice.end) - start;
        for (auto [track, sourceTrack] : pairs)
            composition->insertTimeRange(track, TimeRange{start, duration}, source, sourceTrack, cursor);
        if (slice.speed == 1.0) {
            cursor = cursor + duration;
            continue;
        }
        Time scaled = Time::fromSeconds(duration.seconds() / slice.speed);
        for (auto [track, sourceTrack] : pairs)
            composition->scaleTimeRange(track, TimeRange{cursor, duration}, scaled);
        cursor = cursor + scaled;
    }
    return composition;
}

ScratchFolder::ScratchFolder() {
    static int counter = 0;
    path = std::filesystem::temp_directory_path() /
           ("tamrix-reader-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

} // namespace readertest
