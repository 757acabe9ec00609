// Per-frame time of the GPU renderer alone: a source frame of the canvas size inset on a colour
// background with its shadow, the cursor and a webcam square, read back into a BGRA buffer.
//   ./build/dev/bench/bench_render_frame
#include "platform/media/PixelBuffer.h"
#include "render/GpuRenderer.h"
#include "render/ShadowImage.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

using tamrix::GpuRenderer;

media::PixelBufferRef patternBuffer(int width, int height) {
    auto buffer = media::PixelBuffer::make(width, height);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = buffer->data() + static_cast<size_t>(y) * buffer->stride();
        for (int x = 0; x < width; ++x) {
            row[4 * x + 0] = static_cast<uint8_t>(x);
            row[4 * x + 1] = static_cast<uint8_t>(y);
            row[4 * x + 2] = static_cast<uint8_t>(x ^ y);
            row[4 * x + 3] = 255;
        }
    }
    return buffer;
}

void renderFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const double scale = state.range(2) ? 2.0 : 1.0;
    auto renderer = GpuRenderer::create();
    if (!renderer) {
        state.SkipWithError("no GPU renderer");
        return;
    }
    // The inset of a 0.08 padding, as the compositor lays it out.
    const float insetW = 0.84f * width;
    const float insetH = 0.84f * height;
    const float insetX = (width - insetW) / 2;
    const float insetY = (height - insetH) / 2;
    const tamrix::ShadowCacheKey key{width, height, insetX, insetY, insetW, insetH, 32};
    renderer->updateShadow(tamrix::makeShadowImage(key), key);

    GpuRenderer::RenderParams params;
    params.source = patternBuffer(width, height);
    params.output = media::PixelBuffer::make(width, height);
    params.canvasWidth = static_cast<float>(width);
    params.canvasHeight = static_cast<float>(height);
    params.keyframe = {scale, width * 0.3, height * 0.4};
    params.bgColor = tamrix::RgbaColor{0.15f, 0.15f, 0.15f, 1};
    params.insetX = insetX;
    params.insetY = insetY;
    params.insetW = insetW;
    params.insetH = insetH;
    params.cornerRadius = 32;
    params.hasBackground = true;
    params.cursorX = width * 0.3f;
    params.cursorY = height * 0.4f;
    params.cursorScale = 3;
    params.webcam = patternBuffer(1280, 720);
    const double side = 0.2 * width / std::sqrt(scale);
    params.webcamRect = tamrix::RectF{width - side - 0.08 * side, 0.08 * side, side, side};
    params.webcamDrawRect = params.webcamRect;
    params.webcamCornerRadius = static_cast<float>(side * 0.27);

    if (!renderer->render(params)) {
        state.SkipWithError("frame not rendered");
        return;
    }
    for (auto _ : state) {
        // A new source frame every time, as from a decoder.
        params.source->data()[0] ^= 1;
        benchmark::DoNotOptimize(renderer->render(params));
        benchmark::ClobberMemory();
    }
    state.SetLabel(scale > 1 ? "zoomed" : "unzoomed");
}

BENCHMARK(renderFrame)
    ->ArgNames({"width", "height", "zoomed"})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Args({3840, 2160, 0})
    ->Args({3840, 2160, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
