#include "ReaderTestMovies.h"

#include "TestSignals.h"
#include "platform/media/AssetWriter.h"
#include "platform/media/MediaError.h"
#include "platform/media/MovieBoxes.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <fstream>
#include <future>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace readertest {
namespace {

// Five 12×18 blocks per half: bits 0–4 across the top, 5–9 across the bottom.
constexpr int kBlockWidth = 12;
constexpr int kBlockHeight = 18;
constexpr int kBitsPerRow = 5;

std::string nameOf(const CodedMovie& m) {
    std::ostringstream name;
    name << "numbered-" << m.seconds << "s-" << m.fps << "fps-" << m.toneHz << "hz-" << m.audioRate << "-"
         << m.audioChannels << "." << m.container;
    return name.str();
}

} // namespace

namespace {

void drawFrameNumber(media::PixelBuffer& frame, int number) {
    for (int y = 0; y < frame.height(); ++y) {
        uint8_t* row = frame.data() + y * frame.stride();
        for (int x = 0; x < frame.width(); ++x) {
            int bit = (x / kBlockWidth) + kBitsPerRow * (y / kBlockHeight);
            bool lit = x < kBlockWidth * kBitsPerRow && y < 2 * kBlockHeight && (number >> bit & 1);
            uint8_t level = lit ? 255 : 0;
            row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = level;
            row[4 * x + 3] = 255;
        }
    }
}

void appendWhenReady(media::WriterInput& input, const media::SampleBuffer& sample) {
    while (!input.isReadyForMoreMediaData())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!input.append(sample)) throw std::runtime_error("The writer refused a sample");
}

struct CodedInputs {
    std::shared_ptr<media::WriterInput> video;
    std::shared_ptr<media::WriterInput> audio;
};

// Starts the writer and appends every frame and all the sound; the writer is left to finish.
CodedInputs writeCodedSamples(const CodedMovie& m, media::AssetWriter& writer) {
    using namespace media;
    auto video = WriterInput::makeVideo(VideoSettings{.width = 64,
                                                      .height = 36,
                                                      .averageBitRate = 400000,
                                                      .expectedFrameRate = m.fps,
                                                      .profile = VideoProfile::high,
                                                      .keyFrameInterval = std::nullopt});
    writer.add(video);
    std::shared_ptr<WriterInput> audio;
    if (m.toneHz > 0) {
        audio = WriterInput::makeAudio(
            AudioSettings{.sampleRate = m.audioRate, .channels = m.audioChannels, .bitRate = 96000});
        writer.add(audio);
    }
    if (!writer.startWriting()) throw std::runtime_error("Cannot write " + writer.path().string());
    writer.startSession(Time::zero());

    PixelBufferPool pool(64, 36);
    const int frames = static_cast<int>(std::lround(m.seconds * m.fps));
    const int64_t audioFrames = std::llround(m.seconds * m.audioRate);
    int64_t audioDone = 0;
    for (int i = 0; i < frames; ++i) {
        PixelBufferRef frame = pool.acquire();
        drawFrameNumber(*frame, i);
        appendWhenReady(*video, SampleBuffer::makeVideo(frame, Time{i, m.fps}, Time{1, m.fps}));
        // The tone up to the end of this frame, in blocks that join without a click.
        int64_t until = i + 1 == frames ? audioFrames : (static_cast<int64_t>(i) + 1) * m.audioRate / m.fps;
        while (audio && audioDone < until) {
            int count = static_cast<int>(std::min<int64_t>(1024, until - audioDone));
            auto block = media::test::makeTone(m.toneHz, m.audioRate, m.audioChannels, false, audioDone,
                                               count, 0.125f);
            appendWhenReady(*audio, SampleBuffer::makeAudio(block, Time{audioDone, m.audioRate}));
            audioDone += count;
        }
    }
    return {video, audio};
}

media::FileType fileTypeOf(const CodedMovie& m) {
    return m.container == "mp4" ? media::FileType::mpeg4 : media::FileType::quickTimeMovie;
}

void writeCodedMovie(const CodedMovie& m, const std::filesystem::path& path) {
    using namespace media;
    AssetWriter writer(path, fileTypeOf(m));
    auto [video, audio] = writeCodedSamples(m, writer);
    video->markAsFinished();
    if (audio) audio->markAsFinished();
    std::promise<void> finished;
    writer.finishWriting([&] { finished.set_value(); });
    finished.get_future().wait();
    if (writer.status() != WriterStatus::completed)
        throw std::runtime_error("Cannot write " + path.string() + ": " + writer.error().value_or("?"));
}

} // namespace

std::filesystem::path makeCodedMovie(const CodedMovie& m) {
    std::filesystem::path folder = std::filesystem::path(TAMRIX_BINARY_DIR) / "test-movies";
    std::filesystem::create_directories(folder);
    std::filesystem::path path = folder / nameOf(m);
    if (std::filesystem::exists(path)) return path;
    // Parallel test processes may make the same movie; the first rename wins, the others agree.
    std::filesystem::path partial = folder / (std::to_string(getpid()) + "-" + nameOf(m));
    writeCodedMovie(m, partial);
    std::filesystem::rename(partial, path);
    return path;
}

size_t wholeFragments(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string data(std::istreambuf_iterator<char>(in), {});
    size_t fragments = 0;
    uint64_t at = 0;
    bool afterIndex = false;
    while (at + 8 <= data.size()) {
        media::BoxHeader box;
        try {
            box = media::readBoxHeader(std::string_view(data).substr(at, 16), at, data.size());
        } catch (const media::MediaError&) {
            break;
        }
        if (box.type == "mdat" && afterIndex) ++fragments;
        afterIndex = box.type == "moof";
        at += box.size;
    }
    return fragments;
}

void makeCutOffMovie(const CodedMovie& m, double fragmentSeconds, const std::filesystem::path& path) {
    pid_t child = fork();
    if (child < 0) throw std::runtime_error("Cannot fork");
    if (child == 0) {
        try {
            media::AssetWriter writer(path, fileTypeOf(m));
            writer.setMovieFragmentInterval(media::Time::fromSeconds(fragmentSeconds));
            auto [video, audio] = writeCodedSamples(m, writer);
            // The encoders hand on what they hold; the muxer keeps the last fragment until the finish.
            video->markAsFinished();
            if (audio) audio->markAsFinished();
            const auto whole = static_cast<size_t>(m.seconds / fragmentSeconds);
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (wholeFragments(path) < whole && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            raise(SIGKILL);
        } catch (...) {
        }
        _exit(1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
        throw std::runtime_error("The writer of " + path.string() + " did not get as far as its kill");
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
