#include "recording/CaptureBar.h"

#include "model/AppState.h"
#include "model/ThemeColors.h"
#include "recording/BarStyle.h"
#include "recording/PermissionService.h"

#include <QButtonGroup>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

namespace tamrix {

namespace {

QFrame* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(20);
    return line;
}

// A filled disc in a ring, 28 px, in the given colour.
QIcon recordIcon(const QColor& colour) {
    QPixmap pixmap(28, 28);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(1, 1, 26, 26));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(6, 6, 16, 16));
    return QIcon(pixmap);
}

// The theme's icon where there is one, else the short text.
void setLook(QToolButton* button, const char* themeIcon, const QString& text) {
    QIcon icon = QIcon::fromTheme(themeIcon);
    button->setText(text);
    if (icon.isNull()) {
        button->setIcon(QIcon());
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    } else {
        button->setIcon(icon);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
}

} // namespace

CaptureBar::CaptureBar(AppState& appState, PermissionService& permission, std::function<void()> onRecord,
                       std::function<void()> onOpenProject, QWidget* parent)
    : QWidget(parent), appState_(appState), permission_(permission) {
    QHBoxLayout* layout = makeBarLayout(this);

    openProject_ = new QPushButton("Open Project");
    openProject_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(openProject_, &QPushButton::clicked, this, [onOpenProject] { onOpenProject(); });
    layout->addWidget(openProject_);
    layout->addWidget(divider());

    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    const struct {
        CaptureMode mode;
        const char* text;
        const char* icon;
    } modes[] = {{CaptureMode::screen, "Screen", "video-display"},
                 {CaptureMode::window, "Window", "window-new"},
                 {CaptureMode::area, "Area", "edit-select"}};
    auto* modeRow = new QHBoxLayout;
    modeRow->setSpacing(0);
    for (int i = 0; i < 3; ++i) {
        auto* button = new QToolButton;
        button->setText(modes[i].text);
        button->setIcon(QIcon::fromTheme(modes[i].icon));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setCheckable(true);
        button->setAccessibleName(QString("Mode: ") + modes[i].text);
        button->setChecked(appState.captureMode() == modes[i].mode);
        group->addButton(button, i);
        modeRow->addWidget(button);
        modes_[i] = button;
        const CaptureMode mode = modes[i].mode;
        connect(button, &QToolButton::clicked, this, [this, mode] { appState_.setCaptureMode(mode); });
    }
    connect(&appState, &AppState::captureModeChanged, this, [this] {
        const CaptureMode order[] = {CaptureMode::screen, CaptureMode::window, CaptureMode::area};
        for (int i = 0; i < 3; ++i)
            modes_[i]->setChecked(appState_.captureMode() == order[i]);
    });
    layout->addLayout(modeRow);
    layout->addWidget(divider());

    systemAudio_ = new QToolButton;
    microphone_ = new QToolButton;
    webcam_ = new QToolButton;
    for (QToolButton* toggle : {systemAudio_, microphone_, webcam_}) {
        toggle->setAutoRaise(true);
        layout->addWidget(toggle);
    }
    connect(systemAudio_, &QToolButton::clicked, this,
            [this] { appState_.setSystemAudioEnabled(!appState_.systemAudioEnabled()); });
    connect(microphone_, &QToolButton::clicked, this,
            [this] { appState_.setMicrophoneAudioEnabled(!appState_.microphoneAudioEnabled()); });
    connect(webcam_, &QToolButton::clicked, this,
            [this] { appState_.setWebcamEnabled(!appState_.webcamEnabled()); });
    connect(&appState, &AppState::systemAudioEnabledChanged, this, &CaptureBar::updateToggles);
    connect(&appState, &AppState::microphoneAudioEnabledChanged, this, &CaptureBar::updateToggles);
    connect(&appState, &AppState::webcamEnabledChanged, this, &CaptureBar::updateToggles);

    record_ = new QToolButton;
    record_->setAutoRaise(true);
    record_->setIconSize(QSize(28, 28));
    record_->setToolTip("Record");
    record_->setAccessibleName("Record");
    record_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(record_, &QToolButton::clicked, this, [onRecord] { onRecord(); });
    layout->addWidget(record_);

    permissionNote_ = new QLabel("Waiting for permission...");
    permissionNote_->setFont(captionFont());
    permissionNote_->setPalette(secondaryTextPalette(permissionNote_->palette()));
    layout->addWidget(permissionNote_);
    connect(&permission, &PermissionService::screenRecordingGrantedChanged, this,
            &CaptureBar::updatePermission);

    updateToggles();
    updatePermission();
}

void CaptureBar::updateToggles() {
    const struct {
        QToolButton* button;
        bool on;
        const char* onIcon;
        const char* offIcon;
        const char* onText;
        const char* offText;
        const char* onHelp;
        const char* offHelp;
    } rows[] = {
        {systemAudio_, appState_.systemAudioEnabled(), "audio-volume-high", "audio-volume-muted", "Audio",
         "No audio", "System audio on", "System audio off"},
        {microphone_, appState_.microphoneAudioEnabled(), "audio-input-microphone",
         "microphone-sensitivity-muted", "Mic", "No mic", "Microphone on", "Microphone off"},
        {webcam_, appState_.webcamEnabled(), "camera-web", "camera-disabled", "Cam", "No cam", "Webcam on",
         "Webcam off"},
    };
    for (const auto& row : rows) {
        setLook(row.button, row.on ? row.onIcon : row.offIcon, row.on ? row.onText : row.offText);
        row.button->setToolTip(row.on ? row.onHelp : row.offHelp);
        row.button->setAccessibleName(row.on ? row.onHelp : row.offHelp);
        QPalette palette = row.button->palette();
        palette.setColor(QPalette::ButtonText,
                         row.on ? palette.color(QPalette::WindowText)
                                : secondaryTextPalette(palette).color(QPalette::WindowText));
        row.button->setPalette(palette);
    }
}

void CaptureBar::updatePermission() {
    const bool granted = permission_.screenRecordingGranted();
    record_->setEnabled(granted);
    record_->setIcon(recordIcon(granted ? toQColor(dangerColor()) : QColor(Qt::gray)));
    permissionNote_->setVisible(!granted);
}

} // namespace tamrix
