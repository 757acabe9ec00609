// The GIF export of the 10 s 1080p60 benchmark recordings (640 x 360 at 12 fps; the moving one
// and the mostly static one) against ffmpeg's palettegen/paletteuse on the same composed frames:
// file sizes, times, and the SSIM of each GIF against the composed frames. gifWriter times the GIF
// writer alone on the composed frames, as ffmpeg gets them.
//   ./build/dev/bench/bench_gif_vs_ffmpeg
#include "ExportBenchRecording.h"
#include "platform/media/FileAsset.h"
#include "render/ExportSource.h"
#include "render/GIFExporter.h"
#include "render/GifWriter.h"

// After the media headers: Qt's `emit` macro would rename a function of theirs.
#include "model/AppState.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640, kHeight = 360;

tamrix::ZoomCompositorSetup setupFor(const bench::Recording& rec, const tamrix::ExportRecording& recording) {
    tamrix::ZoomCompositorSetup setup;
    setup.clicks = rec.metadata.clickEvents;
    setup.videoSize = {recording.naturalSize().width, recording.naturalSize().height};
    setup.backgroundSettings = rec.backgroundSettings;
    setup.displayScaleFactor = rec.metadata.displayScaleFactor;
    setup.cursorPositions = rec.metadata.cursorPositions;
    setup.cursorScale = 2.0;
    if (rec.metadata.hasWebcam) setup.webcamURL = rec.folder / "webcam.mov";
    return setup;
}

// The frames the GIF is made of, composed once and kept as raw BGRA: the reference for SSIM and
// ffmpeg's input.
fs::path composeFrames(const bench::Recording& rec) {
    const fs::path out = rec.folder / "composed-640x360-12fps.bgra";
    const tamrix::ExportRecording recording = tamrix::openExportRecording(rec.movie);
    tamrix::ExportReading reading = tamrix::prepareExportReading(
        recording, {tamrix::TimelineSegment{}}, 12, {kWidth, kHeight}, false, setupFor(rec, recording));
    reading.reader->startReading();
    std::ofstream file(out, std::ios::binary);
    while (auto sample = reading.video->copyNextSampleBuffer())
        for (int y = 0; y < kHeight; ++y)
            file.write(reinterpret_cast<const char*>(sample->video->data() + y * sample->video->stride()),
                       kWidth * 4);
    return out;
}

const fs::path& composedFrames(bool mostlyStatic) {
    if (mostlyStatic) {
        static const fs::path still = composeFrames(bench::recording(true));
        return still;
    }
    static const fs::path moving = composeFrames(bench::recording());
    return moving;
}

// SSIM of a GIF against the composed frames, frame by frame.
double ssimAgainstComposed(const fs::path& gif, bool mostlyStatic) {
    const std::string command =
        "ffmpeg -nostdin -hide_banner -f rawvideo -pix_fmt bgra -s 640x360 -r 12 -i '" +
        composedFrames(mostlyStatic).string() + "' -i '" + gif.string() +
        "' -lavfi \"[0:v]setpts=N/(12*TB),format=rgb24[a];[1:v]setpts=N/(12*TB),format=rgb24[b];[a][b]ssim\" "
        "-f null - 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::array<char, 512> line{};
    double ssim = -1;
    while (pipe && fgets(line.data(), line.size(), pipe.get()))
        if (const char* all = std::strstr(line.data(), "All:")) ssim = std::atof(all + 4);
    return ssim;
}

const char* caseName(bool mostlyStatic) {
    return mostlyStatic ? "mostly static" : "moving";
}

void gifExport(benchmark::State& state) {
    const bool still = state.range(0) != 0;
    state.SetLabel(caseName(still));
    const bench::Recording& rec = bench::recording(still);
    composedFrames(still);
    tamrix::GIFExporter::Request request;
    request.videoURL = rec.movie;
    request.destination = rec.folder / "export.gif";
    request.metadata = rec.metadata;
    request.backgroundSettings = rec.backgroundSettings;
    request.canvasAspectRatio = tamrix::CanvasAspectRatio::automatic;
    request.segments = {tamrix::TimelineSegment{}};
    request.clickEvents = rec.metadata.clickEvents;
    request.cursorPositions = rec.metadata.cursorPositions;
    request.cursorScale = 2.0;
    tamrix::AppState appState;
    for (auto _ : state)
        tamrix::GIFExporter::exportGIF(request, appState, bench::runAtOnce, {});
    if (appState.showError()) {
        state.SkipWithError(appState.error()->errorDescription().c_str());
        return;
    }
    state.counters["KiB"] = static_cast<double>(fs::file_size(request.destination)) / 1024;
    state.counters["SSIM"] = ssimAgainstComposed(request.destination, still);
}
BENCHMARK(gifExport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

double writerSeconds[2] = {0, 0};

// The writer alone, from the composed frames held in memory.
void gifWriter(benchmark::State& state) {
    const bool still = state.range(0) != 0;
    state.SetLabel(caseName(still));
    std::ifstream file(composedFrames(still), std::ios::binary);
    const std::vector<char> frames((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t frameBytes = std::size_t{kWidth} * kHeight * 4;
    const fs::path out = bench::recording(still).folder / "writer.gif";
    for (auto _ : state)
        writerSeconds[still] = bench::secondsOf([&] {
            tamrix::GifWriter gif(out, kWidth, kHeight);
            for (std::size_t offset = 0; offset + frameBytes <= frames.size(); offset += frameBytes)
                gif.addFrame(
                    reinterpret_cast<const uint8_t*>(frames.data() + offset), kWidth * 4,
                    tamrix::GIFExporter::frameDelayHundredths(static_cast<long>(offset / frameBytes)));
            gif.finish();
        });
    state.counters["KiB"] = static_cast<double>(fs::file_size(out)) / 1024;
    state.counters["SSIM"] = ssimAgainstComposed(out, still);
}
BENCHMARK(gifWriter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// ffmpeg's statistics and remapping modes; the benchmark reports each and the best for screen
// content (the smallest file) is the one to beat.
struct FfmpegModes {
    const char* stats;
    const char* diff;
};
constexpr FfmpegModes kModes[] = {
    {"full", "none"}, {"diff", "rectangle"}, {"full", "rectangle"}, {"diff", "none"}};

void ffmpegPaletteGif(benchmark::State& state) {
    const bool still = state.range(0) != 0;
    const FfmpegModes modes = kModes[state.range(1)];
    state.SetLabel(std::string(caseName(still)) + ", stats_mode=" + modes.stats + " diff_mode=" + modes.diff);
    const bench::Recording& rec = bench::recording(still);
    const fs::path out = rec.folder / "ffmpeg.gif";
    const std::string command =
        "ffmpeg -nostdin -loglevel error -y -f rawvideo -pix_fmt bgra -s 640x360 -r 12 -i '" +
        composedFrames(still).string() +
        "' -filter_complex \"[0:v]split[a][b];[a]palettegen=stats_mode=" + modes.stats +
        "[p];[b][p]paletteuse=diff_mode=" + modes.diff + "\" -loop 0 '" + out.string() + "'";
    double seconds = 0;
    for (auto _ : state)
        seconds = bench::secondsOf([&] { bench::run(command); });
    state.counters["KiB"] = static_cast<double>(fs::file_size(out)) / 1024;
    state.counters["SSIM"] = ssimAgainstComposed(out, still);
    if (writerSeconds[still] > 0) state.counters["writer/ffmpeg"] = writerSeconds[still] / seconds;
}
BENCHMARK(ffmpegPaletteGif)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace
