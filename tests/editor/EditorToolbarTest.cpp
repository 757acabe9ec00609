#include "editor/EditorToolbar.h"

#include "WidgetShot.h"
#include "editor/ExportPopover.h"
#include "model/AppState.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tamrix {
namespace {

using Resolution = VideoExporter::ExportResolution;

struct Calls {
    int newRecording = 0, exportRecording = 0, save = 0, openProject = 0;
};

class EditorToolbarTest : public testing::Test {
  protected:
    EditorToolbarTest() { appState_.setPhase(AppPhase::previewing()); }

    EditorToolbar& make(std::function<void()> onExport = {}) {
        toolbar_ = std::make_unique<EditorToolbar>(
            appState_, [this] { ++calls_.newRecording; },
            [this, onExport] {
                ++calls_.exportRecording;
                if (onExport) onExport();
            },
            [this] { ++calls_.save; }, [this] { ++calls_.openProject; });
        toolbar_->resize(1000, toolbar_->sizeHint().height());
        return *toolbar_;
    }
    ExportPopover& popover() { return *toolbar_->exportPopover(); }
    void clickSegment(int index) {
        SubtleSegmentedPicker* picker = popover().formatPicker();
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->segmentRect(index).center().toPoint());
    }

    AppState appState_;
    Calls calls_;
    std::unique_ptr<EditorToolbar> toolbar_;
};

TEST_F(EditorToolbarTest, TypingWritesTheNameOnEveryKeystrokeAndKeepsTheCursor) {
    appState_.setRecordingName("Demo");
    EditorToolbar& toolbar = make();
    QLineEdit* field = toolbar.nameField();
    EXPECT_EQ(field->text(), "Demo");
    EXPECT_EQ(field->placeholderText(), "Recording Name");
    std::vector<std::string> names;
    QObject::connect(&appState_, &AppState::recordingNameChanged,
                     [&] { names.push_back(appState_.recordingName()); });
    field->setCursorPosition(2);
    QTest::keyClicks(field, "ab");
    EXPECT_EQ(names, (std::vector<std::string>{"Deamo", "Deabmo"}));
    EXPECT_EQ(field->cursorPosition(), 4);
    appState_.setRecordingName("Renamed elsewhere");
    EXPECT_EQ(field->text(), "Renamed elsewhere");
}

TEST_F(EditorToolbarTest, ProgressShowsOnlyWhileExportingAndExportIsEnabledOnlyInPreviewing) {
    EditorToolbar& toolbar = make();
    EXPECT_TRUE(toolbar.progressBar()->isHidden());
    EXPECT_TRUE(toolbar.progressLabel()->isHidden());
    EXPECT_TRUE(toolbar.exportButton()->isEnabled());
    struct Case {
        double progress;
        const char* text;
        int bar;
    };
    for (const Case& c :
         {Case{0, "0%", 0}, Case{0.426, "43%", 426}, Case{0.999, "100%", 999}, Case{1, "100%", 1000}}) {
        SCOPED_TRACE(c.text);
        appState_.setPhase(AppPhase::exporting(c.progress));
        EXPECT_FALSE(toolbar.progressBar()->isHidden());
        EXPECT_EQ(toolbar.progressLabel()->text(), c.text);
        EXPECT_EQ(toolbar.progressBar()->value(), c.bar);
        EXPECT_FALSE(toolbar.exportButton()->isEnabled());
    }
    appState_.setPhase(AppPhase::previewing());
    EXPECT_TRUE(toolbar.progressBar()->isHidden());
    EXPECT_TRUE(toolbar.exportButton()->isEnabled());
    appState_.setPhase(AppPhase::idle());
    EXPECT_FALSE(toolbar.exportButton()->isEnabled());
}

TEST_F(EditorToolbarTest, ProjectButtonsStayUsableWhileExportingAndCallBack) {
    EditorToolbar& toolbar = make();
    appState_.setPhase(AppPhase::exporting(0.5));
    for (QPushButton* button :
         {toolbar.openProjectButton(), toolbar.saveProjectButton(), toolbar.newRecordingButton()}) {
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // New Recording reaches the command, which refuses during an export.
    EXPECT_EQ(calls_.openProject, 1);
    EXPECT_EQ(calls_.save, 1);
    EXPECT_EQ(calls_.newRecording, 1);
    EXPECT_EQ(calls_.exportRecording, 0);
}

TEST_F(EditorToolbarTest, CtrlOAndCtrlSCallBackWhileTheToolbarIsShownAlsoDuringAnExport) {
    QWidget window;
    auto* host = new QVBoxLayout(&window);
    make();
    EditorToolbar* toolbar = toolbar_.release(); // the window owns it now
    host->addWidget(toolbar);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    appState_.setPhase(AppPhase::exporting(0.3));
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(calls_.openProject, 2);
    EXPECT_EQ(calls_.save, 2);
    toolbar->hide();
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(calls_.openProject, 2);
    EXPECT_EQ(calls_.save, 2);
}

TEST_F(EditorToolbarTest, GifHidesTheResolutionAndMp4BringsBackTheEarlierChoice) {
    EditorToolbar& toolbar = make();
    EXPECT_FALSE(toolbar.isShowingExportPopover());
    QTest::mouseClick(toolbar.exportButton(), Qt::LeftButton);
    ASSERT_TRUE(toolbar.isShowingExportPopover());
    EXPECT_EQ(toolbar.format(), ExportFormat::mp4);
    EXPECT_EQ(toolbar.resolution(), Resolution::original);
    QComboBox* box = popover().resolutionBox();
    ASSERT_EQ(box->count(), 4);
    EXPECT_EQ(box->itemText(1), "4K (3840x2160)");
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(toolbar.resolution(), Resolution::hd1080);

    clickSegment(1);
    EXPECT_EQ(toolbar.format(), ExportFormat::gif);
    EXPECT_TRUE(popover().resolutionRow()->isHidden());
    EXPECT_EQ(popover().formatPicker()->selectedIndex(), 1);
    const int gifHeight = popover().height();
    clickSegment(0);
    EXPECT_EQ(toolbar.format(), ExportFormat::mp4);
    EXPECT_FALSE(popover().resolutionRow()->isHidden());
    EXPECT_GT(popover().height(), gifHeight);
    EXPECT_EQ(box->currentText(), "1080p");
    EXPECT_EQ(toolbar.resolution(), Resolution::hd1080);

    // Dismissed without exporting: the choice stays for the next time.
    clickSegment(1);
    QTest::keyClick(&popover(), Qt::Key_Escape);
    EXPECT_FALSE(toolbar.isShowingExportPopover());
    QTest::mouseClick(toolbar.exportButton(), Qt::LeftButton);
    EXPECT_EQ(toolbar.format(), ExportFormat::gif);
    EXPECT_TRUE(popover().resolutionRow()->isHidden());
    EXPECT_EQ(calls_.exportRecording, 0);
}

TEST_F(EditorToolbarTest, ThePopoversExportClosesItBeforeCallingBack) {
    bool openDuringCallback = true;
    ExportFormat formatSeen = ExportFormat::mp4;
    EditorToolbar& toolbar = make([&] {
        openDuringCallback = toolbar_->isShowingExportPopover();
        formatSeen = toolbar_->format();
    });
    toolbar.showExportPopover();
    clickSegment(1);
    QTest::mouseClick(popover().exportButton(), Qt::LeftButton);
    EXPECT_EQ(calls_.exportRecording, 1);
    EXPECT_FALSE(openDuringCallback);
    EXPECT_EQ(formatSeen, ExportFormat::gif);
    EXPECT_FALSE(toolbar.isShowingExportPopover());
}

TEST_F(EditorToolbarTest, Pictures) {
    test::useEditorLook();
    appState_.setRecordingName("Product demo");
    EditorToolbar& toolbar = make();
    // Within the offscreen screen's 800 points, so that the popover needs no shifting.
    toolbar.resize(780, toolbar.sizeHint().height());
    toolbar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&toolbar));
    const QImage previewing = test::keepShot(toolbar, "toolbar-previewing");
    appState_.setPhase(AppPhase::exporting(0.426));
    const QImage exporting = test::keepShot(toolbar, "toolbar-exporting");
    EXPECT_NE(previewing, exporting);
    // The name takes what the buttons leave, up to 300, before the spacer does.
    EXPECT_GE(toolbar.nameField()->width(), 200);
    toolbar.resize(1400, toolbar.height());
    EXPECT_EQ(toolbar.nameField()->width(), 300);
    toolbar.resize(780, toolbar.height());
    // Right to left: Export, New Recording, Save, Open, then the progress.
    EXPECT_LT(toolbar.progressLabel()->geometry().right(), toolbar.openProjectButton()->geometry().left());
    EXPECT_LT(toolbar.newRecordingButton()->geometry().right(), toolbar.exportButton()->geometry().left());
    EXPECT_EQ(toolbar.exportButton()->geometry().right(), toolbar.width() - 17);

    appState_.setPhase(AppPhase::previewing());
    toolbar.showExportPopover();
    EXPECT_EQ(popover().width(), 240);
    // Under the Export button, right edges aligned (the offscreen platform frames every window by 2).
    const QRect button(toolbar.exportButton()->mapToGlobal(QPoint(0, 0)), toolbar.exportButton()->size());
    EXPECT_NEAR(popover().geometry().right(), button.right(), 2);
    EXPECT_GT(popover().geometry().top(), button.bottom());
    test::keepShot(popover(), "export-popover-mp4");
    clickSegment(1);
    test::keepShot(popover(), "export-popover-gif");
}

} // namespace
} // namespace tamrix
