#include "recording/MainWindow.h"

#include "RecorderFakes.h"
#include "model/AppState.h"
#include "recording/CaptureBar.h"
#include "recording/ErrorAlert.h"
#include "recording/PermissionService.h"
#include "recording/RecordingBar.h"
#include "recording/RecordingFlow.h"
#include "recording/SelectingBar.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tamrix::test {
namespace {

class MainWindowTest : public ::testing::Test {
  protected:
    MainWindowTest()
        : permission_([this] { return granted_; }),
          flow_(appState_, desktop_.services(),
                FlowScreens{[] { return std::optional<desktop::Screen>(); },
                            [] { return std::vector<desktop::Screen>(); }}),
          window_(appState_, permission_, flow_, new QLabel("editor"), MainWindow::Commands{}) {}

    bool granted_ = false;
    ScriptedDesktop desktop_;
    AppState appState_{kDisplayID};
    PermissionService permission_;
    RecordingFlow flow_;
    MainWindow window_;
};

TEST_F(MainWindowTest, ThePermissionPollTurnsTheRecordButtonOnAndOff) {
    window_.show();
    EXPECT_TRUE(permission_.isPolling());
    CaptureBar* bar = window_.captureBar();
    EXPECT_FALSE(bar->recordButton()->isEnabled());
    EXPECT_TRUE(bar->permissionNote()->isVisible());

    int changes = 0;
    QObject::connect(&permission_, &PermissionService::screenRecordingGrantedChanged, [&] { ++changes; });
    permission_.pollTick();
    EXPECT_EQ(changes, 0); // unchanged answers say nothing
    granted_ = true;
    permission_.pollTick();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(bar->recordButton()->isEnabled());
    EXPECT_FALSE(bar->permissionNote()->isVisible());
    granted_ = false;
    permission_.pollTick();
    EXPECT_FALSE(bar->recordButton()->isEnabled());

    window_.hide();
    EXPECT_FALSE(permission_.isPolling());
    window_.show(); // shown again: one timer, restarted
    EXPECT_TRUE(permission_.isPolling());
}

// Whether the picture holds a pixel close to the record colour.
bool hasDangerRed(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - 230) < 20 && std::abs(c.green() - 84) < 20 && std::abs(c.blue() - 59) < 20)
                return true;
        }
    return false;
}

TEST_F(MainWindowTest, TheCaptureBarPaintsTheRecordButtonByThePermission) {
    window_.show();
    CaptureBar* bar = window_.captureBar();
    const QString artefacts = QString(TAMRIX_BINARY_DIR) + "/test-artefacts";
    QDir().mkpath(artefacts);
    const QImage waiting = window_.grab().toImage();
    waiting.save(artefacts + "/capture-bar-waiting.png");
    EXPECT_FALSE(hasDangerRed(bar->recordButton()->grab().toImage()));

    granted_ = true;
    permission_.pollTick();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents(); // the bar's layout, then the window's
    const QImage ready = window_.grab().toImage();
    ready.save(artefacts + "/capture-bar.png");
    EXPECT_TRUE(hasDangerRed(bar->recordButton()->grab().toImage()));
    // The note is gone and the bar shrank to its content.
    EXPECT_LT(ready.width(), waiting.width());
}

TEST_F(MainWindowTest, EachToggleFlipsItsSettingAndItsHelp) {
    CaptureBar* bar = window_.captureBar();
    const struct {
        QToolButton* toggle;
        std::function<bool()> value;
        const char* onHelp;
        const char* offHelp;
    } rows[] = {
        {bar->systemAudioToggle(), [&] { return appState_.systemAudioEnabled(); }, "System audio on",
         "System audio off"},
        {bar->microphoneToggle(), [&] { return appState_.microphoneAudioEnabled(); }, "Microphone on",
         "Microphone off"},
        {bar->webcamToggle(), [&] { return appState_.webcamEnabled(); }, "Webcam on", "Webcam off"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.onHelp);
        const bool before = row.value();
        EXPECT_EQ(row.toggle->toolTip(), before ? row.onHelp : row.offHelp);
        row.toggle->click();
        EXPECT_EQ(row.value(), !before);
        EXPECT_EQ(row.toggle->toolTip(), !before ? row.onHelp : row.offHelp);
    }
    EXPECT_EQ(appState_.captureMode(), CaptureMode::area);
    bar->modeButton(0)->click();
    EXPECT_EQ(appState_.captureMode(), CaptureMode::screen);
}

TEST_F(MainWindowTest, ThePhaseChoosesThePageAndTheFrame) {
    window_.show();
    const struct {
        AppPhase phase;
        QWidget* page;
        bool fixed;
    } cases[] = {
        {AppPhase::selecting(), window_.selectingBar(), true},
        {AppPhase::recording(), window_.recordingBar(), true},
        {AppPhase::previewing(), window_.editorPage(), false},
        {AppPhase::exporting(0.5), window_.editorPage(), false},
        {AppPhase::idle(), window_.captureBar(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.phase.kind));
        appState_.setPhase(c.phase);
        QApplication::processEvents();
        EXPECT_EQ(window_.currentPage(), c.page);
        for (QWidget* page :
             {static_cast<QWidget*>(window_.captureBar()), static_cast<QWidget*>(window_.selectingBar()),
              static_cast<QWidget*>(window_.recordingBar()), window_.editorPage()})
            EXPECT_EQ(page->isVisible(), page == c.page);
        if (c.fixed) {
            EXPECT_EQ(window_.minimumSize(), window_.maximumSize());
            EXPECT_EQ(window_.size(), c.page->sizeHint());
        } else {
            EXPECT_EQ(window_.minimumSize(), QSize(900, 600));
            // The frame, decorations included, is 1200 x 800 in the middle of the screen.
            EXPECT_EQ(window_.frameGeometry().size(), QSize(1200, 800));
            const QRect visible = window_.screen()->availableGeometry();
            EXPECT_NEAR(window_.frameGeometry().center().x(), visible.center().x(), 2);
            EXPECT_NEAR(window_.frameGeometry().center().y(), visible.center().y(), 2);
        }
    }
}

TEST_F(MainWindowTest, TheAlertShowsTheErrorWithItsHintAndOkKeepsTheError) {
    window_.show();
    appState_.presentError(TamrixError::captureStartFailed("Display not found"));
    ErrorAlert* alert = window_.errorAlert();
    ASSERT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->windowTitle(), "Error");
    EXPECT_EQ(alert->text(), "Failed to start screen capture: Display not found");
    EXPECT_EQ(alert->informativeText(), "Try selecting a different area or restarting the app.");
    alert->buttons().first()->click();
    EXPECT_FALSE(appState_.showError());
    EXPECT_TRUE(appState_.error());

    appState_.presentError(TamrixError::exportFailed("Unknown error"));
    EXPECT_EQ(alert->text(), "Export failed: Unknown error");
    EXPECT_EQ(alert->informativeText(), "");
}

} // namespace
} // namespace tamrix::test
