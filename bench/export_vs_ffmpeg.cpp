// The MP4 export of a 10 s 1080p60 recording (image background, three zooms, cursor, webcam) at
// "Original" 16:9 and at 4K, against ffmpeg transcoding the same movie with the same x264 preset
// and bit rates (scaled to 4K for the 4K case); then the compositor alone per frame at 1080p and at
// 4K. Each export's PSNR against the first export made at its size (kept in the recording's
// folder) shows that its pixels stayed.
//   ./build/dev/bench/bench_export_vs_ffmpeg
#include "ExportBenchRecording.h"
#include "platform/media/CompositionRequest.h"
#include "platform/media/RenderContext.h"
#include "render/GpuRenderer.h"
#include "render/VideoExporter.h"
#include "render/ZoomCompositionInstruction.h"
#include "render/ZoomCompositor.h"
#include "render/ZoomCompositorSetup.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

namespace fs = std::filesystem;

double exportSeconds[2] = {0, 0}; // original, 4K

// ffmpeg's mean PSNR (all planes) of one movie's frames against another's.
double psnrBetween(const fs::path& movie, const fs::path& reference) {
    const std::string command = "ffmpeg -nostdin -hide_banner -i '" + movie.string() + "' -i '" +
                                reference.string() + "' -lavfi psnr -f null - 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::array<char, 512> line{};
    double psnr = -1;
    while (pipe && fgets(line.data(), line.size(), pipe.get()))
        if (const char* average = std::strstr(line.data(), "average:")) psnr = std::atof(average + 8);
    return psnr;
}

void exportOriginal16x9(benchmark::State& state) {
    const bool fourK = state.range(0) != 0;
    const bench::Recording& rec = bench::recording();
    tamrix::VideoExporter::Request request;
    request.videoURL = rec.movie;
    request.to = rec.folder / (fourK ? "export-4k.mp4" : "export.mp4");
    request.metadata = rec.metadata;
    request.resolution = fourK ? tamrix::VideoExporter::ExportResolution::fourK
                               : tamrix::VideoExporter::ExportResolution::original;
    request.backgroundSettings = rec.backgroundSettings;
    request.canvasAspectRatio = tamrix::CanvasAspectRatio::ratio16x9;
    request.segments = {tamrix::TimelineSegment{}};
    request.cursorPositions = rec.metadata.cursorPositions;
    request.cursorScale = 2.0;
    for (auto _ : state)
        exportSeconds[fourK] = bench::secondsOf(
            [&] { tamrix::VideoExporter::exportVideo(request, bench::runAtOnce, [](double) {}); });
    state.counters["fps"] = 600 / exportSeconds[fourK];
    // The first export made here is kept as the reference later ones must match: a change that
    // speeds the export up must not change its pixels.
    const fs::path reference = rec.folder / (fourK ? "reference-export-4k.mp4" : "reference-export.mp4");
    if (!fs::exists(reference)) fs::copy_file(request.to, reference);
    state.counters["PSNR"] = psnrBetween(request.to, reference);
}
BENCHMARK(exportOriginal16x9)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void ffmpegTranscode(benchmark::State& state) {
    const bool fourK = state.range(0) != 0;
    const bench::Recording& rec = bench::recording();
    // The export's own x264 preset ("fast") and bit rates.
    const std::string command = "ffmpeg -nostdin -loglevel error -y -i '" + rec.movie.string() + "' " +
                                (fourK ? "-vf scale=3840:2160 " : "") +
                                "-c:v libx264 -preset fast -b:v 20M -profile:v high -c:a aac -b:a 128k "
                                "-ar 48000 -ac 2 '" +
                                (rec.folder / "ffmpeg.mp4").string() + "'";
    double seconds = 0;
    for (auto _ : state)
        seconds = bench::secondsOf([&] { bench::run(command); });
    state.counters["fps"] = 600 / seconds;
    if (exportSeconds[fourK] > 0) state.counters["export/ffmpeg"] = exportSeconds[fourK] / seconds;
}
BENCHMARK(ffmpegTranscode)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(exportOriginal16x9)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(ffmpegTranscode)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

media::PixelBufferRef patternFrame(int width, int height) {
    auto buffer = media::PixelBuffer::make(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = buffer->data() + static_cast<size_t>(y) * buffer->stride() + 4 * x;
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = static_cast<uint8_t>(x ^ y);
            p[3] = 255;
        }
    return buffer;
}

// One frame of the compositor: zoom, inset on the image background with its shadow, cursor and
// webcam, read back, at successive 60 fps times so the zooms come and go.
void composeFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const bench::Recording& rec = bench::recording();
    auto compositor = std::make_shared<tamrix::ZoomCompositor>();
    tamrix::ZoomCompositorSetup setup;
    setup.clicks = rec.metadata.clickEvents;
    setup.videoSize = {static_cast<double>(width), static_cast<double>(height)};
    setup.backgroundSettings = rec.backgroundSettings;
    setup.displayScaleFactor = static_cast<double>(width) / 1920;
    setup.cursorPositions = rec.metadata.cursorPositions;
    setup.webcamURL = rec.folder / "webcam.mov";
    tamrix::configureZoomCompositor(compositor, setup);
    if (!compositor->configuration()->renderer) {
        state.SkipWithError("no GPU renderer");
        return;
    }
    auto context = std::make_shared<media::RenderContext>(media::Size{width, height});
    auto instruction = std::make_shared<tamrix::ZoomCompositionInstruction>(
        1, media::TimeRange{media::Time::zero(), media::Time{10, 1}});
    const media::PixelBufferRef source = patternFrame(width, height);
    int64_t frame = 0;
    for (auto _ : state) {
        compositor->startRequest(std::make_shared<media::CompositionRequest>(
            media::Time{frame++ % 600, 60}, instruction,
            std::vector<media::CompositionRequest::SourceFrame>{{1, source}}, context));
    }
}
BENCHMARK(composeFrame)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace
