// A recording made by the recording tool on the test desktop, opened in the editor, cut, re-timed,
// zoomed, restyled and exported as the user would, and the files read back with ffprobe.

#include "editor/EditorTheme.h"
#include "editor/EditorToolbar.h"
#include "editor/EditorView.h"
#include "editor/EventLoop.h"
#include "editor/ExportPopover.h"
#include "editor/PlayerView.h"
#include "editor/TimelineBarsGroup.h"
#include "editor/VideoPreviewArea.h"
#include "editor/ZoomEventsBar.h"
#include "model/AppState.h"
#include "model/MetadataFile.h"
#include "model/ProjectPackage.h"
#include "platform/media/MovieProbe.h"
#include "platform/media/Player.h"
#include "recording/EditorCommands.h"
#include "recording/ExportPanel.h"
#include "recording/live/LiveSupport.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace tamrix::test {
namespace {

namespace fs = std::filesystem;

// Exports of a sanitized build on a loaded machine take their time.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 120'000) {
    return processEventsUntil(condition, timeoutMs);
}

void saveArtefact(QWidget& widget, const QString& name) {
    QDir dir(QStringLiteral(TAMRIX_ARTEFACT_DIR));
    dir.mkpath(".");
    widget.grab().save(dir.filePath(name));
}

// The whole screen, to show windows of their own (popups, menus) where the user sees them.
void saveScreen(const QString& name) {
    QDir dir(QStringLiteral(TAMRIX_ARTEFACT_DIR));
    QGuiApplication::primaryScreen()->grabWindow(0).save(dir.filePath(name));
}

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class NoProjectPanels : public ProjectFilePanels {
  public:
    std::optional<fs::path> chooseProjectToOpen() override { return std::nullopt; }
    std::optional<fs::path> chooseSaveLocation(const std::string&) override { return std::nullopt; }
};

class ExportTo : public ExportPanel {
  public:
    explicit ExportTo(fs::path folder) : folder_(std::move(folder)) {}
    std::optional<fs::path> chooseExportLocation(ExportFormat, const std::string& proposedName) override {
        return folder_ / proposedName;
    }

  private:
    fs::path folder_;
};

class EditorEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/tamrix-editor-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Six seconds of a 640 x 360 area showing a window of stripes, with a tone on the system sound.
    void record() {
        QWidget scene;
        scene.setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        scene.setGeometry(0, 0, 640, 360);
        scene.setAutoFillBackground(true);
        QPalette palette;
        QLinearGradient stripes(0, 0, 80, 40);
        stripes.setSpread(QGradient::RepeatSpread);
        stripes.setColorAt(0, QColor(40, 120, 220));
        stripes.setColorAt(1, QColor(250, 220, 60));
        palette.setBrush(QPalette::Window, stripes);
        scene.setPalette(palette);
        scene.show();
        waitFor([&] { return scene.isVisible(); }, 5'000);
        QApplication::processEvents();
        const fs::path wav = folder_ / "tone.wav";
        writeWav(wav, tone(440, 5.0), 2);
        const std::string tool = TAMRIX_RECORD_TOOL;
        const std::string recordCommand = "'" + tool + "' --seconds 6 --system-audio --output '" +
                                          (folder_ / "rec").string() + "' area 0,0,640,360";
        const std::string playCommand = "sleep 0.5; paplay '" + wav.string() + "'";
        ASSERT_EQ(run("(" + playCommand + ") & " + recordCommand + " > '" +
                      (folder_ / "record.log").string() + "' 2>&1; status=$?; wait; exit $status"),
                  0)
            << readText(folder_ / "record.log");
        movie_ = folder_ / "rec" / "recording.mov";
        ASSERT_TRUE(fs::exists(movie_)) << readText(folder_ / "record.log");
        metadata_ = decodeMetadataJson(readText(folder_ / "rec" / "metadata.json"));
    }

    fs::path folder_;
    fs::path movie_;
    RecordingMetadata metadata_;
};

TEST_F(EditorEndToEndTest, CutRetimedZoomedRestyledRecordingExportsAsSeen) {
    ASSERT_NO_FATAL_FAILURE(record());
    AppState appState(1);
    appState.setRecordingName("E2E");
    appState.setRecordingURL(movie_);
    appState.setMetadata(metadata_);
    appState.setEditableClickEvents(metadata_.clickEvents);
    appState.normalizeEditableClickEvents(metadata_.endTime);
    appState.setSegments({TimelineSegment{}});
    appState.setPhase(AppPhase::previewing());

    NoProjectPanels projectPanels;
    ExportTo exportPanel(folder_);
    std::vector<fs::path> revealed;
    EditorCommands commands(appState, projectPanels, exportPanel,
                            [&](const fs::path& p) { revealed.push_back(p); });
    EditorView editor(
        {movie_, metadata_, appState,
         [&](ExportFormat f, VideoExporter::ExportResolution r) { commands.exportRecording(f, r); },
         [&] { commands.startNewRecording(); }, [&] { commands.saveProject(); },
         [&] { commands.loadProject(); }},
        nullptr);
    editor.resize(1200, 760);
    editor.show();
    ASSERT_TRUE(waitFor([&] {
        return editor.previewArea()->playerView() && !editor.previewArea()->isLoading() &&
               editor.timeObserver().duration() > 0;
    })) << "no first frame";
    saveArtefact(editor, "editor-unzoomed.png");

    const double duration = editor.timeObserver().duration();
    ASSERT_GT(duration, 5.0);
    // Split at 2 s with the editor's key.
    editor.timeObserver().seekToFraction(2.0 / duration);
    ASSERT_TRUE(waitFor([&] { return std::abs(editor.timeObserver().currentTime() - 2.0) < 0.01; }));
    QTest::keyClick(&editor, Qt::Key_B, Qt::ControlModifier);
    ASSERT_EQ(appState.segments().size(), 2u);
    appState.deleteSegment(appState.segments().front().id);
    appState.setSegmentSpeed(appState.segments().front().id, 2.0);
    ClickEvent zoom;
    zoom.timestamp = 3.0;
    zoom.x = 320;
    zoom.y = 180;
    zoom.zoomLevel = 2.0;
    appState.editEditableClickEvents([&](std::vector<ClickEvent>& clicks) { clicks.push_back(zoom); });
    BackgroundSettings background = appState.backgroundSettings();
    background.type = BackgroundColor{0.9, 0.2, 0.2};
    appState.setBackgroundSettings(background);
    appState.setCanvasAspectRatio(CanvasAspectRatio::ratio1x1);
    editor.timeObserver().seekToFraction(3.0 / duration);
    waitFor([&] { return std::abs(editor.timeObserver().currentTime() - 3.0) < 0.05; }, 20'000);
    saveArtefact(editor, "editor-zoomed-square.png");

    // MP4: 4 s of the source at twice the speed, square, with the tone.
    commands.exportRecording(ExportFormat::mp4, VideoExporter::ExportResolution::original);
    ASSERT_TRUE(waitFor([&] { return !commands.isExporting(); })) << "the MP4 export never ended";
    const fs::path mp4 = folder_ / "E2E.mp4";
    ASSERT_TRUE(fs::exists(mp4)) << (appState.error() ? appState.error()->errorDescription() : "no error");
    const auto probe = media::test::probeMovie(mp4);
    const auto video = media::test::streamOfType(probe, "video");
    ASSERT_FALSE(video.is_null());
    EXPECT_EQ(video["width"].get<int>(), 640);
    EXPECT_EQ(video["height"].get<int>(), 640);
    const double mp4Seconds = std::stod(probe["format"]["duration"].get<std::string>());
    const double expected = (duration - 2.0) / 2.0;
    EXPECT_NEAR(mp4Seconds, expected, 0.15);
    const double frames = std::stod(video["nb_read_frames"].get<std::string>());
    EXPECT_NEAR(frames, expected * double(metadata_.frameRate), 0.1 * expected * double(metadata_.frameRate));
    ASSERT_FALSE(media::test::streamOfType(probe, "audio").is_null());
    EXPECT_NEAR(dominantFrequency(media::test::decodeAudioMono(mp4)), 440, 20) << "pitch kept at 2x";

    // GIF: the same edit at 12 frames per second, no wider than 640.
    commands.exportRecording(ExportFormat::gif, VideoExporter::ExportResolution::original);
    ASSERT_TRUE(waitFor([&] { return !commands.isExporting(); })) << "the GIF export never ended";
    const fs::path gif = folder_ / "E2E.gif";
    ASSERT_TRUE(fs::exists(gif));
    const auto gifProbe = media::test::probeMovie(gif);
    const auto gifVideo = media::test::streamOfType(gifProbe, "video");
    EXPECT_EQ(gifVideo["width"].get<int>(), 640);
    EXPECT_EQ(gifVideo["height"].get<int>(), 640);
    EXPECT_NEAR(std::stod(gifVideo["nb_read_frames"].get<std::string>()), expected * 12, 2);
    EXPECT_EQ(revealed, (std::vector<fs::path>{mp4, gif}));

    // What the user sees around it: the export popover, the zoom bar's menu, a portrait canvas.
    editor.toolbar()->showExportPopover();
    ASSERT_TRUE(waitFor([&] { return editor.toolbar()->exportPopover()->isVisible(); }, 5'000));
    QTest::qWait(200);
    saveScreen("editor-export-popover.png");
    editor.toolbar()->exportPopover()->hide();

    ZoomEventsBar* zoomBar = editor.timeline()->zoomBar();
    const auto blocks = zoomBar->currentLayout().blocks();
    ASSERT_FALSE(blocks.empty());
    const QPoint onBlock(int(16 + blocks.back().x0 + blocks.back().width / 2), zoomBar->height() / 2);
    bool menuShown = false;
    QTimer::singleShot(500, [&] {
        if (QWidget* menu = QApplication::activePopupWidget()) {
            menuShown = true;
            saveScreen("editor-zoom-menu.png");
            menu->close();
        }
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, onBlock, zoomBar->mapToGlobal(onBlock));
    QApplication::sendEvent(zoomBar, &menuEvent);
    EXPECT_TRUE(waitFor([&] { return menuShown; }, 5'000)) << "no menu on the zoom block";

    appState.setCanvasAspectRatio(CanvasAspectRatio::ratio9x16);
    ASSERT_TRUE(waitFor([&] { return editor.previewArea()->aspectRatio() == 0.5625; }, 5'000));
    QTest::qWait(500);
    saveArtefact(editor, "editor-9x16.png");
}

} // namespace
} // namespace tamrix::test

int main(int argc, char** argv) {
    qputenv("MESA_SHADER_CACHE_DISABLE", "true");
    // Listing the tests at build time happens without a display.
    if (!qEnvironmentVariableIsSet("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tamrix::EditorTheme::apply(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
