// Building the zoom camera and asking it for the keyframes of an export, with many clicks.
#include "render/ZoomAnimator.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

using tamrix::ClickEvent;
using tamrix::ZoomAnimator;

constexpr ZoomAnimator::Size hd{1920, 1080};

// `count` clicks at random times within `seconds`, in random list order, with the default offsets.
std::vector<ClickEvent> randomClicks(std::size_t count, double seconds) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> time(0, seconds), x(0, hd.width), y(0, hd.height);
    std::vector<ClickEvent> clicks(count);
    for (ClickEvent& c : clicks) {
        c.timestamp = time(rng);
        c.x = x(rng);
        c.y = y(rng);
    }
    return clicks;
}

// Args: click count, seconds they are spread over.
void build(benchmark::State& state) {
    const auto clicks =
        randomClicks(static_cast<std::size_t>(state.range(0)), static_cast<double>(state.range(1)));
    for (auto _ : state) {
        ZoomAnimator animator(clicks, hd);
        benchmark::DoNotOptimize(animator);
    }
}
BENCHMARK(build)
    ->Args({30'000, 3})
    ->Args({100'000, 3})
    ->Args({100'000, 3600})
    ->Args({1'000'000, 3})
    ->Unit(benchmark::kMillisecond);

// Building and the keyframes of 3 s of export at 60 frames per second.
void buildAndExport3s(benchmark::State& state) {
    const auto clicks = randomClicks(static_cast<std::size_t>(state.range(0)), 3);
    for (auto _ : state) {
        const ZoomAnimator animator(clicks, hd);
        for (int frame = 0; frame < 180; ++frame)
            benchmark::DoNotOptimize(animator.keyframe(frame / 60.0));
    }
}
BENCHMARK(buildAndExport3s)->Arg(30'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
