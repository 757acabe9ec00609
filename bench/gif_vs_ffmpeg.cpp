// The GIF export of the 10 s 1080p60 benchmark recording (640 x 360 at 12 fps) against ffmpeg's
// palettegen/paletteuse on the same composed frames: file sizes, times, and the SSIM of each GIF
// against the composed frames.
//   ./build/dev/bench/bench_gif_vs_ffmpeg
#include "ExportBenchRecording.h"
#include "platform/media/FileAsset.h"
#include "render/ExportSource.h"
#include "render/GIFExporter.h"

// After the media headers: Qt's `emit` macro would rename a function of theirs.
#include "model/AppState.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstring>
#include <fstream>
#include <memory>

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
    setup.webcamURL = rec.folder / "webcam.mov";
    return setup;
}

// The frames the GIF is made of, composed once and kept as raw BGRA: the reference for SSIM and
// ffmpeg's input.
const fs::path& composedFrames() {
    static const fs::path path = [] {
        const bench::Recording& rec = bench::recording();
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
    }();
    return path;
}

// SSIM of a GIF against the composed frames, frame by frame.
double ssimAgainstComposed(const fs::path& gif) {
    const std::string command =
        "ffmpeg -nostdin -hide_banner -f rawvideo -pix_fmt bgra -s 640x360 -r 12 -i '" +
        composedFrames().string() + "' -i '" + gif.string() +
        "' -lavfi \"[0:v]setpts=N/(12*TB),format=rgb24[a];[1:v]setpts=N/(12*TB),format=rgb24[b];[a][b]ssim\" "
        "-f null - 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::array<char, 512> line{};
    double ssim = -1;
    while (pipe && fgets(line.data(), line.size(), pipe.get()))
        if (const char* all = std::strstr(line.data(), "All:")) ssim = std::atof(all + 4);
    return ssim;
}

void gifExport(benchmark::State& state) {
    const bench::Recording& rec = bench::recording();
    composedFrames();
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
    state.counters["SSIM"] = ssimAgainstComposed(request.destination);
}
BENCHMARK(gifExport)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void ffmpegPaletteGif(benchmark::State& state) {
    const bench::Recording& rec = bench::recording();
    const fs::path out = rec.folder / "ffmpeg.gif";
    const std::string command =
        "ffmpeg -nostdin -loglevel error -y -f rawvideo -pix_fmt bgra -s 640x360 -r 12 -i '" +
        composedFrames().string() +
        "' -filter_complex \"[0:v]split[a][b];[a]palettegen[p];[b][p]paletteuse\" "
        "-loop 0 '" +
        out.string() + "'";
    for (auto _ : state)
        bench::run(command);
    state.counters["KiB"] = static_cast<double>(fs::file_size(out)) / 1024;
    state.counters["SSIM"] = ssimAgainstComposed(out);
}
BENCHMARK(ffmpegPaletteGif)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
