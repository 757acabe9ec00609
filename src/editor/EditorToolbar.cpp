#include "editor/EditorToolbar.h"

#include "editor/AccentButton.h"
#include "editor/EditorTheme.h"
#include "editor/ExportPopover.h"
#include "model/AppState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <cmath>

namespace tamrix {

namespace {

using EditorTheme::TextStyle;

constexpr int progressScale = 1000;

QPushButton* makeButton(const QString& text) {
    auto* button = new QPushButton(text);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

EditorToolbar::EditorToolbar(AppState& appState, Callback onNewRecording, Callback onExport, Callback onSave,
                             Callback onOpenProject, QWidget* parent)
    : QWidget(parent), appState_(appState), onNewRecording_(std::move(onNewRecording)),
      onExport_(std::move(onExport)), onSave_(std::move(onSave)), onOpenProject_(std::move(onOpenProject)) {
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(12);
    layout->setContentsMargins(16, 10, 16, 10);

    name_ = new QLineEdit;
    name_->setPlaceholderText("Recording Name");
    name_->setFont(EditorTheme::font(TextStyle::headline));
    name_->setFrame(false);
    name_->setMaximumWidth(300);
    QPalette namePalette = name_->palette();
    namePalette.setColor(QPalette::Base, Qt::transparent);
    name_->setPalette(namePalette);
    layout->addWidget(name_, 1);
    layout->addStretch(0);

    progressBar_ = new QProgressBar;
    progressBar_->setRange(0, progressScale);
    progressBar_->setTextVisible(false);
    progressBar_->setFixedSize(120, 6);
    progressBar_->setStyleSheet(
        QString("QProgressBar { background: rgba(255, 255, 255, 0.15); border: none; border-radius: 3px; }"
                "QProgressBar::chunk { background: %1; border-radius: 3px; }")
            .arg(EditorTheme::accent().name()));
    progressLabel_ = new QLabel;
    progressLabel_->setFont(EditorTheme::font(TextStyle::caption, true));
    QPalette secondary = progressLabel_->palette();
    secondary.setColor(QPalette::WindowText, EditorTheme::secondary());
    progressLabel_->setPalette(secondary);
    // As wide as the widest text, so that the bar does not shift while the digits count up.
    progressLabel_->setMinimumWidth(progressLabel_->fontMetrics().horizontalAdvance("100%"));
    layout->addWidget(progressBar_);
    layout->addWidget(progressLabel_);

    openProject_ = makeButton("Open Project");
    saveProject_ = makeButton("Save Project");
    newRecording_ = makeButton("New Recording");
    export_ = makeAccentButton("Export");
    for (QPushButton* button : {openProject_, saveProject_, newRecording_, export_})
        layout->addWidget(button);

    popover_ = new ExportPopover(this);

    // Window-wide while the toolbar is shown: a hidden widget's shortcuts do not fire, so the capture
    // bar's Ctrl+S (Stop) never meets this one.
    auto* open = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this);
    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(open, &QShortcut::activated, this, [this] { onOpenProject_(); });
    connect(save, &QShortcut::activated, this, [this] { onSave_(); });
    connect(openProject_, &QPushButton::clicked, this, [this] { onOpenProject_(); });
    connect(saveProject_, &QPushButton::clicked, this, [this] { onSave_(); });
    // Also while exporting: the command itself refuses then.
    connect(newRecording_, &QPushButton::clicked, this, [this] { onNewRecording_(); });
    connect(export_, &QPushButton::clicked, this, &EditorToolbar::showExportPopover);
    connect(popover_, &ExportPopover::exportRequested, this, &EditorToolbar::confirmExport);

    connect(name_, &QLineEdit::textEdited, this,
            [this](const QString& text) { appState_.setRecordingName(text.toStdString()); });
    connect(&appState_, &AppState::recordingNameChanged, this, &EditorToolbar::updateName);
    connect(&appState_, &AppState::phaseChanged, this, &EditorToolbar::updatePhase);
    updateName();
    updatePhase();
}

ExportFormat EditorToolbar::format() const {
    return popover_->format();
}

VideoExporter::ExportResolution EditorToolbar::resolution() const {
    return popover_->resolution();
}

bool EditorToolbar::isShowingExportPopover() const {
    return popover_->isVisible();
}

void EditorToolbar::showExportPopover() {
    popover_->openBelow(export_);
}

void EditorToolbar::confirmExport() {
    popover_->hide();
    onExport_();
}

void EditorToolbar::updateName() {
    // Only a change from elsewhere is written back, so typing keeps its cursor.
    const QString name = QString::fromStdString(appState_.recordingName());
    if (name_->text() != name) name_->setText(name);
}

void EditorToolbar::updatePhase() {
    const AppPhase& phase = appState_.phase();
    const bool exporting = phase.isExporting();
    progressBar_->setVisible(exporting);
    progressLabel_->setVisible(exporting);
    if (exporting) {
        const double progress = std::isfinite(phase.progress) ? std::clamp(phase.progress, 0.0, 1.0) : 0.0;
        progressBar_->setValue(int(std::lround(progress * progressScale)));
        progressLabel_->setText(QString::asprintf("%.0f%%", progress * 100.0));
    }
    export_->setEnabled(phase.kind == AppPhase::Kind::previewing);
}

void EditorToolbar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), EditorTheme::barBackground());
}

} // namespace tamrix
