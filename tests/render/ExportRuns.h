#pragma once

#include "model/AppPhase.h"
#include "model/TamrixError.h"
#include "render/GIFExporter.h"
#include "render/VideoExporter.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace tamrix::testing {

// What an MP4 export reported.
struct VideoExportRun {
    std::vector<double> reports;
    bool allOnMainThread = true;
};

// Runs the export on a worker thread while this thread serves as the main thread. Rethrows.
VideoExportRun runVideoExport(const VideoExporter::Request& request);

// What a GIF export left in the state it reports into.
struct GifExportRun {
    std::vector<double> progress; // each exporting phase seen, in order
    bool allOnMainThread = true;
    AppPhase finalPhase;
    std::optional<TamrixError> error;
    std::vector<std::filesystem::path> revealed;
};

// As the export command runs it: from the exporting phase, on a worker thread.
GifExportRun runGifExport(const GIFExporter::Request& request);

} // namespace tamrix::testing
