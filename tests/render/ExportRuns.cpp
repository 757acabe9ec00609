#include "ExportRuns.h"

#include "MainThreadQueue.h"
#include "model/AppState.h"

namespace tamrix::testing {

VideoExportRun runVideoExport(const VideoExporter::Request& request) {
    MainThreadQueue main;
    VideoExportRun run;
    std::exception_ptr failure;
    const MainExecutor onMain = main.executor();
    main.runWhile([&] {
        try {
            VideoExporter::exportVideo(request, onMain, [&](double fraction) {
                run.allOnMainThread &= std::this_thread::get_id() == main.mainThread();
                run.reports.push_back(fraction);
            });
        } catch (...) {
            failure = std::current_exception();
        }
    });
    if (failure) std::rethrow_exception(failure);
    return run;
}

GifExportRun runGifExport(const GIFExporter::Request& request) {
    MainThreadQueue main;
    AppState appState;
    appState.setPhase(AppPhase::exporting(0));
    GifExportRun run;
    QObject::connect(&appState, &AppState::phaseChanged, [&] {
        run.allOnMainThread &= std::this_thread::get_id() == main.mainThread();
        if (appState.phase().isExporting()) run.progress.push_back(appState.phase().progress);
    });
    const MainExecutor onMain = main.executor();
    main.runWhile([&] {
        GIFExporter::exportGIF(request, appState, onMain, [&](const std::filesystem::path& file) {
            run.allOnMainThread &= std::this_thread::get_id() == main.mainThread();
            run.revealed.push_back(file);
        });
    });
    run.finalPhase = appState.phase();
    if (appState.showError()) run.error = appState.error();
    return run;
}

} // namespace tamrix::testing
