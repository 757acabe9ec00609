#include "recording/MainWindow.h"

#include "model/AppState.h"
#include "recording/CaptureBar.h"
#include "recording/ErrorAlert.h"
#include "recording/PermissionService.h"
#include "recording/RecordingBar.h"
#include "recording/RecordingFlow.h"
#include "recording/SelectingBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QVBoxLayout>

namespace tamrix {

namespace {

bool isEditorPhase(const AppPhase& phase) {
    return phase.kind == AppPhase::Kind::previewing || phase.kind == AppPhase::Kind::exporting;
}

} // namespace

MainWindow::MainWindow(AppState& appState, PermissionService& permission, RecordingFlow& flow,
                       QWidget* editorPage, Commands commands, QWidget* parent)
    : QWidget(parent), appState_(appState), permission_(permission), flow_(flow),
      commands_(std::move(commands)), editorPage_(editorPage) {
    setWindowTitle("Tamrix");
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    captureBar_ = new CaptureBar(
        appState, permission, [this] { flow_.beginCapture(); },
        [this] {
            if (commands_.openProject) commands_.openProject();
        });
    selectingBar_ = new SelectingBar([this] { flow_.cancelSelection(); });
    recordingBar_ = new RecordingBar(flow);
    for (QWidget* page : {static_cast<QWidget*>(captureBar_), static_cast<QWidget*>(selectingBar_),
                          static_cast<QWidget*>(recordingBar_), editorPage_}) {
        layout_->addWidget(page);
        page->hide();
    }
    alert_ = new ErrorAlert(appState, this);
    appState.setMainWindow(this);
    connect(&appState, &AppState::phaseChanged, this, [this] {
        showPageForPhase();
        resizeForPhase();
    });
    connect(&flow, &RecordingFlow::recordingFinished, this, [this] {
        if (quitAfterRecording_) QApplication::quit();
    });
    showPageForPhase();
    resizeForPhase();
}

MainWindow::~MainWindow() {
    // The state outlives the window; it must not keep a pointer to it.
    if (appState_.mainWindow() == this) appState_.setMainWindow(nullptr);
}

QWidget* MainWindow::currentPage() const {
    switch (appState_.phase().kind) {
    case AppPhase::Kind::idle:
        return captureBar_;
    case AppPhase::Kind::selecting:
        return selectingBar_;
    case AppPhase::Kind::recording:
        return recordingBar_;
    case AppPhase::Kind::previewing:
    case AppPhase::Kind::exporting:
        return editorPage_;
    }
    return captureBar_;
}

void MainWindow::showPageForPhase() {
    QWidget* current = currentPage();
    for (QWidget* page : {static_cast<QWidget*>(captureBar_), static_cast<QWidget*>(selectingBar_),
                          static_cast<QWidget*>(recordingBar_), editorPage_})
        if (page != current) page->hide();
    current->show();
}

void MainWindow::resizeForPhase() {
    if (!isEditorPhase(appState_.phase())) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // The window takes exactly the bar's size, and the window manager sees min = max.
        layout_->setSizeConstraint(QLayout::SetFixedSize);
        layout_->invalidate();
        layout_->activate();
        return;
    }
    layout_->setSizeConstraint(QLayout::SetDefaultConstraint);
    setMinimumSize(900, 600);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QScreen* target = screen();
    if (!target) target = QGuiApplication::primaryScreen();
    if (!target && !QGuiApplication::screens().isEmpty()) target = QGuiApplication::screens().first();
    if (!target) return; // nothing to centre on: keep the frame
    const QRect visible = target->availableGeometry();
    // The frame, decorations included, is 1200 x 800 in the middle of the screen.
    const QSize decorations = isVisible() ? frameGeometry().size() - geometry().size() : QSize(0, 0);
    resize(QSize(1200, 800) - decorations);
    move(visible.x() + (visible.width() - 1200) / 2, visible.y() + (visible.height() - 800) / 2);
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) permission_.startPolling();
}

void MainWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;
    permission_.stopPolling();
    flow_.stopDurationTimer();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    const AppPhase& phase = appState_.phase();
    if (phase.kind == AppPhase::Kind::recording) {
        // Quitting now would cancel the recording and lose its files: finish it first.
        event->ignore();
        quitAfterRecording_ = true;
        flow_.stopRecording();
        return;
    }
    if (phase.isExporting() && commands_.isExporting && commands_.isExporting()) {
        const auto answer = QMessageBox::question(
            this, "Quit Tamrix?", "An export is running. Quit and discard the exported file?");
        if (answer != QMessageBox::Yes) {
            event->ignore();
            return;
        }
        if (commands_.discardExport) commands_.discardExport();
    }
    QWidget::closeEvent(event);
}

} // namespace tamrix
