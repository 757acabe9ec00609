// Encode throughput of the movie writer's video input, in frames per second, at the recording sizes.
// A recording must sustain 60 frames/s; run pinned to 8 cores to see the target machine:
//   taskset -c 0-7 build/dev/bench/bench_writer_realtime

#include "platform/media/AssetWriter.h"
#include "platform/media/BgraToYuv420.h"
#include "platform/media/PixelBuffer.h"
#include "platform/media/SampleBuffer.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace media;

// Screen-like content in motion: a scrolling gradient with a high-contrast checkered block (a window
// being dragged) that moves every frame, so that the encoder gets both motion and sharp edges.
std::vector<PixelBufferRef> makeFrames(int width, int height, int count) {
    std::vector<PixelBufferRef> frames;
    for (int f = 0; f < count; ++f) {
        PixelBufferRef frame = PixelBuffer::make(width, height);
        int blockX = (f * 37) % (width / 2);
        int blockY = (f * 23) % (height / 2);
        for (int y = 0; y < height; ++y) {
            uint8_t* row = frame->data() + static_cast<ptrdiff_t>(y) * frame->stride();
            for (int x = 0; x < width; ++x) {
                uint8_t* pixel = row + x * 4;
                bool inBlock =
                    x >= blockX && x < blockX + width / 3 && y >= blockY && y < blockY + height / 3;
                if (inBlock) {
                    uint8_t value = ((x / 8 + y / 8) % 2) ? 235 : 20;
                    pixel[0] = pixel[1] = pixel[2] = value;
                } else {
                    pixel[0] = static_cast<uint8_t>(x / 4 + f * 2);
                    pixel[1] = static_cast<uint8_t>(y / 4 + f);
                    pixel[2] = static_cast<uint8_t>((x + y) / 8);
                }
                pixel[3] = 0xff;
            }
        }
        frames.push_back(frame);
    }
    return frames;
}

// The same pictures as the screen stream hands them to a recording: converted to 4:2:0 at capture.
std::vector<PixelBufferRef> toYuv420(const std::vector<PixelBufferRef>& frames) {
    std::vector<PixelBufferRef> converted;
    for (const PixelBufferRef& frame : frames) {
        PixelBufferRef yuv = PixelBuffer::make(frame->width(), frame->height(), PixelFormat::yuv420);
        convertBgraToYuv420(frame->data(), frame->stride(), frame->width(), frame->height(),
                            Yuv420Planes{{yuv->planeData(0), yuv->planeData(1), yuv->planeData(2)},
                                         {yuv->planeStride(0), yuv->planeStride(1), yuv->planeStride(2)}});
        converted.push_back(yuv);
    }
    return converted;
}

// Writes frameCount frames through a fresh writer and waits until the file is complete.
bool writeMovie(const std::filesystem::path& path, const VideoSettings& settings, bool realTime,
                const std::vector<PixelBufferRef>& frames, int frameCount, std::string& error) {
    AssetWriter writer(path);
    auto input = WriterInput::makeVideo(settings);
    input->setExpectsMediaDataInRealTime(realTime);
    writer.add(input);
    if (!writer.startWriting()) {
        error = writer.error().value_or("startWriting failed");
        return false;
    }
    writer.startSession(Time::zero());
    for (int i = 0; i < frameCount; ++i) {
        // Waits for room the way an unhurried source would, so that nothing is dropped.
        while (!input->isReadyForMoreMediaData())
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        input->append(SampleBuffer::makeVideo(frames[static_cast<size_t>(i) % frames.size()], Time{i, 60},
                                              Time{1, 60}));
    }
    std::atomic<bool> finished{false};
    writer.finishWriting([&] { finished = true; });
    while (!finished)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    error = writer.error().value_or("");
    return writer.status() == WriterStatus::completed;
}

// args: width, height, real-time (1: recording settings) or not (0: export settings).
void encodeThroughput(benchmark::State& state) {
    constexpr int kFrames = 600; // 10 s at 60 fps
    int width = static_cast<int>(state.range(0));
    int height = static_cast<int>(state.range(1));
    bool realTime = state.range(2) != 0;
    VideoSettings settings;
    settings.width = width;
    settings.height = height;
    settings.averageBitRate = realTime ? 50'000'000 : 20'000'000; // the recording and export rates
    settings.expectedFrameRate = 60;
    settings.profile = VideoProfile::high;
    std::vector<PixelBufferRef> frames = makeFrames(width, height, 16);
    if (realTime) frames = toYuv420(frames);
    auto path = std::filesystem::temp_directory_path() / "tamrix-bench-writer.mov";

    int64_t written = 0;
    for (auto _ : state) {
        std::string error;
        if (!writeMovie(path, settings, realTime, frames, kFrames, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        written += kFrames;
    }
    state.SetItemsProcessed(written);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(written), benchmark::Counter::kIsRate);
    std::filesystem::remove(path);
}

} // namespace

BENCHMARK(encodeThroughput)
    ->ArgNames({"width", "height", "realtime"})
    ->Args({1920, 1080, 1})
    ->Args({2560, 1440, 1})
    ->Args({1920, 1080, 0})
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
