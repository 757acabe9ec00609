#include "recording/EditorCommands.h"

#include "EventLoopWait.h"
#include "RecorderTestSupport.h"
#include "model/AppState.h"
#include "model/ProjectPackage.h"
#include "model/ScriptedPanels.h"
#include "recording/ExportPanel.h"

#include <QCoreApplication>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace tamrix::test {
namespace {

// The project panels of the model's tests, with the export panel beside them.
class ScriptedEditorPanels : public test::ScriptedPanels, public ExportPanel {
  public:
    std::optional<std::filesystem::path> chooseExportLocation(ExportFormat format,
                                                              const std::string& proposedName) override {
        exportAsks.push_back({format, proposedName});
        return exportAnswer;
    }

    std::optional<std::filesystem::path> exportAnswer;
    std::vector<std::pair<ExportFormat, std::string>> exportAsks;
};

class EditorCommandsTest : public RecordingFolderTest {
  protected:
    void SetUp() override {
        RecordingFolderTest::SetUp();
        appState_.setRecordingName("tamrix_2025-03-07_14-05-09");
        appState_.setRecordingURL(movie());
        appState_.setMetadata(RecordingMetadata{});
        appState_.setPhase(AppPhase::previewing());
        QObject::connect(&appState_, &AppState::phaseChanged,
                         [this] { phases_.push_back(appState_.phase()); });
        runners_.video = [this](const VideoExporter::Request& request, const MainExecutor& onMain,
                                const std::function<void(double)>& progress) {
            videoRequests_.push_back(request);
            for (double p : {0.25, 0.5, 1.0})
                onMain([progress, p] { progress(p); });
            if (videoFailure_) throw *videoFailure_;
            std::ofstream(request.to) << "movie";
        };
        runners_.gif = [this](const GIFExporter::Request& request, AppState& state,
                              const MainExecutor& onMain, const GIFExporter::RevealFile& reveal) {
            gifRequests_.push_back(request);
            onMain([&state, reveal, to = request.destination] {
                state.setPhase(AppPhase::previewing());
                reveal(to);
            });
        };
    }
    std::unique_ptr<EditorCommands> make() {
        return std::make_unique<EditorCommands>(
            appState_, panels_, panels_,
            [this](const std::filesystem::path& file) { revealed_.push_back(file); }, runners_);
    }

    AppState appState_{7};
    ScriptedEditorPanels panels_;
    ExportRunners runners_;
    std::vector<AppPhase> phases_;
    std::vector<std::filesystem::path> revealed_;
    std::vector<VideoExporter::Request> videoRequests_;
    std::vector<GIFExporter::Request> gifRequests_;
    std::optional<TamrixError> videoFailure_;
};

TEST_F(EditorCommandsTest, AnExportProposesItsTypeReportsProgressAndRevealsTheFile) {
    auto commands = make();
    const struct {
        ExportFormat format;
        const char* name;
    } cases[] = {{ExportFormat::mp4, "tamrix_2025-03-07_14-05-09.mp4"},
                 {ExportFormat::gif, "tamrix_2025-03-07_14-05-09.gif"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        phases_.clear();
        revealed_.clear();
        panels_.exportAsks.clear();
        panels_.exportAnswer = folder_ / c.name;
        commands->exportRecording(c.format, VideoExporter::ExportResolution::hd720);
        ASSERT_EQ(panels_.exportAsks.size(), 1u);
        EXPECT_EQ(panels_.exportAsks[0].first, c.format);
        EXPECT_EQ(panels_.exportAsks[0].second, c.name);
        // Exporting from the moment the location is chosen.
        ASSERT_FALSE(phases_.empty());
        EXPECT_EQ(phases_[0], AppPhase::exporting(0));
        EXPECT_TRUE(commands->isExporting());
        ASSERT_TRUE(waitFor([&] { return !commands->isExporting(); }));
        EXPECT_EQ(appState_.phase(), AppPhase::previewing());
        EXPECT_EQ(revealed_, std::vector{folder_ / c.name});
    }
    ASSERT_EQ(videoRequests_.size(), 1u);
    EXPECT_EQ(videoRequests_[0].resolution, VideoExporter::ExportResolution::hd720);
    EXPECT_EQ(videoRequests_[0].videoURL, movie());
    ASSERT_EQ(gifRequests_.size(), 1u);
}

TEST_F(EditorCommandsTest, AFailedExportShowsTheErrorOnceAndReturnsToTheEditor) {
    auto commands = make();
    videoFailure_ = TamrixError::exportFailed("No video track found");
    panels_.exportAnswer = folder_ / "out.mp4";
    commands->exportRecording(ExportFormat::mp4, VideoExporter::ExportResolution::original);
    ASSERT_TRUE(waitFor([&] { return !commands->isExporting(); }));
    ASSERT_TRUE(appState_.error());
    EXPECT_EQ(appState_.error()->errorDescription(), "Export failed: No video track found");
    EXPECT_EQ(appState_.phase(), AppPhase::previewing());
    EXPECT_TRUE(revealed_.empty());
}

TEST_F(EditorCommandsTest, ExportsThatCannotStartDoNothing) {
    auto commands = make();
    commands->exportRecording(ExportFormat::mp4, VideoExporter::ExportResolution::original); // cancelled
    EXPECT_EQ(panels_.exportAsks.size(), 1u);
    appState_.setMetadata(std::nullopt);
    commands->exportRecording(ExportFormat::gif, VideoExporter::ExportResolution::original); // no recording
    EXPECT_EQ(panels_.exportAsks.size(), 1u);
    EXPECT_TRUE(phases_.empty());
    EXPECT_FALSE(commands->isExporting());
}

TEST_F(EditorCommandsTest, NewRecordingDoesNothingWhileAnExportRuns) {
    panels_.exportAnswer = folder_ / "out.gif";
    bool release = false;
    std::mutex mutex;
    std::condition_variable released;
    auto blockingCommands = std::make_unique<EditorCommands>(
        appState_, panels_, panels_, [](const std::filesystem::path&) {},
        ExportRunners{runners_.video, [&](const GIFExporter::Request&, AppState& state,
                                          const MainExecutor& onMain, const GIFExporter::RevealFile&) {
                          for (double p : {0.1, 0.9})
                              onMain([&state, p] { state.setPhase(AppPhase::exporting(p)); });
                          std::unique_lock lock(mutex);
                          released.wait(lock, [&] { return release; });
                          onMain([&state] { state.setPhase(AppPhase::previewing()); });
                      }});
    blockingCommands->exportRecording(ExportFormat::gif, VideoExporter::ExportResolution::original);
    ASSERT_TRUE(waitFor([&] { return appState_.phase() == AppPhase::exporting(0.9); }));
    blockingCommands->startNewRecording();
    EXPECT_TRUE(appState_.phase().isExporting());
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    ASSERT_TRUE(waitFor([&] { return !blockingCommands->isExporting(); }));
    blockingCommands->startNewRecording();
    EXPECT_EQ(appState_.phase(), AppPhase::idle());
}

TEST_F(EditorCommandsTest, AQuitDuringAnExportLeavesNoFile) {
    panels_.exportAnswer = folder_ / "out.mp4";
    std::promise<void> quit;
    std::shared_future<void> quitting = quit.get_future().share();
    runners_.video = [quitting](const VideoExporter::Request& request, const MainExecutor&,
                                const std::function<void(double)>&) {
        std::ofstream(request.to) << "movie";
        quitting.wait();
    };
    auto commands = make();
    commands->exportRecording(ExportFormat::mp4, VideoExporter::ExportResolution::original);
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(folder_ / "out.mp4"); }));
    commands->discardExport();
    quit.set_value();
    commands.reset(); // waits for the worker, as the quitting application does
    EXPECT_FALSE(std::filesystem::exists(folder_ / "out.mp4"));
}

TEST_F(EditorCommandsTest, SaveAndOpenReportTheirFailuresAndIgnoreACancel) {
    auto commands = make();
    commands->saveProject(); // no project yet: asks, and the user cancels
    EXPECT_EQ(panels_.proposedNames, std::vector<std::string>{"tamrix_2025-03-07_14-05-09.tamrix"});
    EXPECT_FALSE(appState_.showError());

    appState_.setMetadata(std::nullopt);
    appState_.setProjectURL(folder_ / "p.tamrix");
    commands->saveProject();
    ASSERT_TRUE(appState_.error());
    EXPECT_EQ(appState_.error()->errorDescription(),
              "Failed to save project: No recording metadata available");
    EXPECT_EQ(appState_.phase(), AppPhase::previewing());

    commands->loadProject(); // cancelled
    EXPECT_EQ(panels_.openCalls, 1);
    panels_.openAnswer = folder_ / "missing.tamrix";
    appState_.setShowError(false);
    commands->loadProject();
    ASSERT_TRUE(appState_.error());
    EXPECT_EQ(appState_.error()->kind(), TamrixError::Kind::projectOpenFailed);
    EXPECT_TRUE(appState_.showError());
    EXPECT_EQ(appState_.phase(), AppPhase::previewing());
}

} // namespace
} // namespace tamrix::test
