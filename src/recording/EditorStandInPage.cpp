#include "recording/EditorStandInPage.h"

#include "model/AppState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace tamrix {

EditorStandInPage::EditorStandInPage(const EditorInputs& inputs, QWidget* parent)
    : QWidget(parent), appState_(inputs.appState) {
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    name_ = new QLabel(QString::fromStdString(appState_.recordingName()));
    QFont font = name_->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.5);
    name_->setFont(font);
    name_->setAlignment(Qt::AlignCenter);
    layout->addWidget(name_);
    auto* file = new QLabel(QString::fromStdString(inputs.videoURL.string()));
    file->setAlignment(Qt::AlignCenter);
    file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(file);
    connect(&appState_, &AppState::recordingNameChanged, this,
            [this] { name_->setText(QString::fromStdString(appState_.recordingName())); });

    auto* row = new QHBoxLayout;
    row->addStretch();
    newRecording_ = new QPushButton("New Recording");
    open_ = new QPushButton("Open Project");
    open_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    save_ = new QPushButton("Save");
    save_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    exportMp4_ = new QPushButton("Export MP4");
    exportGif_ = new QPushButton("Export GIF");
    for (QPushButton* button : {newRecording_, open_, save_, exportMp4_, exportGif_})
        row->addWidget(button);
    row->addStretch();
    layout->addLayout(row);

    progress_ = new QProgressBar;
    progress_->setRange(0, 100);
    progress_->setMaximumWidth(400);
    layout->addWidget(progress_, 0, Qt::AlignHCenter);
    layout->addStretch();

    connect(newRecording_, &QPushButton::clicked, this, [f = inputs.onNewRecording] { f(); });
    connect(open_, &QPushButton::clicked, this, [f = inputs.onOpenProject] { f(); });
    connect(save_, &QPushButton::clicked, this, [f = inputs.onSave] { f(); });
    connect(exportMp4_, &QPushButton::clicked, this,
            [f = inputs.onExport] { f(ExportFormat::mp4, VideoExporter::ExportResolution::original); });
    connect(exportGif_, &QPushButton::clicked, this,
            [f = inputs.onExport] { f(ExportFormat::gif, VideoExporter::ExportResolution::original); });
    connect(&appState_, &AppState::phaseChanged, this, &EditorStandInPage::updatePhase);
    updatePhase();
}

void EditorStandInPage::updatePhase() {
    const AppPhase& phase = appState_.phase();
    progress_->setVisible(phase.isExporting());
    progress_->setValue(static_cast<int>(std::lround(phase.progress * 100)));
    exportMp4_->setEnabled(!phase.isExporting());
    exportGif_->setEnabled(!phase.isExporting());
}

} // namespace tamrix
