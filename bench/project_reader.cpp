// Opening a project package whose "project.json" holds a long recording's cursor samples: the
// time it takes and how far the peak memory of the process rises while it is read.
#include "model/ProjectData.h"
#include "model/ProjectPackage.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;

long peakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A package of `samples` cursor samples (16 ms apart), written once per size. The samples are
// written out one by one, so that making the file does not raise the peak being measured.
fs::path package(std::size_t samples) {
    const fs::path folder =
        fs::temp_directory_path() / "tamrix-bench" / ("samples-" + std::to_string(samples) + ".tamrix");
    if (fs::exists(folder / "project.json")) return folder;
    tamrix::ProjectData project;
    project.recordingName = "Long";
    project.metadata.endTime = static_cast<double>(samples) * 0.016;
    project.metadata.captureRect = {0, 0, 1920, 1080};
    project.metadata.frameRate = 60;
    project.metadata.displayScaleFactor = 1;
    const std::string empty = tamrix::encodeProjectJson(project);
    const std::string marker = "\"cursorPositions\": [";
    const std::size_t split = empty.find(marker) + marker.size();
    fs::create_directories(folder);
    std::ofstream out(folder / "project.json", std::ios::binary | std::ios::trunc);
    out << empty.substr(0, split);
    for (std::size_t i = 0; i < samples; ++i)
        out << (i ? "," : "") << "\n      {\"timestamp\": " << static_cast<double>(i) * 0.016
            << ", \"x\": " << i % 1920 << ".5, \"y\": " << i % 1080 << ".25}";
    out << empty.substr(split);
    return folder;
}

// Arg: cursor samples. Run it on its own (--benchmark_filter) for a clean peak figure: the peak of
// a process only rises, so a larger case run before hides the rise of a smaller one.
void openProject(benchmark::State& state) {
    const fs::path folder = package(static_cast<std::size_t>(state.range(0)));
    const long before = peakRssKiB();
    for (auto _ : state)
        benchmark::DoNotOptimize(tamrix::readProjectPackage(folder));
    state.counters["fileMB"] = static_cast<double>(fs::file_size(folder / "project.json")) / 1e6;
    state.counters["peakRiseMB"] = static_cast<double>(peakRssKiB() - before) * 1024 / 1e6;
}
BENCHMARK(openProject)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
