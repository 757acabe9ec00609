#include "editor/TransportControls.h"

#include "editor/EditorIcon.h"
#include "editor/EditorTheme.h"
#include "editor/PlayerTimeObserver.h"
#include "render/TimeFormatter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace tamrix {

namespace {

using EditorTheme::TextStyle;

constexpr int labelWidth = 54;

QLabel* makeTimeLabel(Qt::Alignment alignment) {
    auto* label = new QLabel(QString::fromStdString(formatTime(0)));
    label->setFont(EditorTheme::font(TextStyle::body, true));
    label->setFixedWidth(labelWidth);
    label->setAlignment(alignment | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, EditorTheme::secondary());
    label->setPalette(palette);
    return label;
}

// A glyph about the text style's size, with no bevel and no focus.
QToolButton* makePlainButton(const char* symbol, TextStyle style) {
    auto* button = new QToolButton;
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setStyleSheet("QToolButton { border: none; background: transparent; padding: 0; }");
    const int side = EditorTheme::font(style).pixelSize() + 2;
    button->setIconSize(QSize(side, side));
    button->setIcon(editorIcon(symbol, Qt::white));
    button->setCursor(Qt::ArrowCursor);
    return button;
}

} // namespace

TransportControls::TransportControls(PlayerTimeObserver& timeObserver, QWidget* parent)
    : QWidget(parent), timeObserver_(&timeObserver) {
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(16);
    layout->setContentsMargins(16, 8, 16, 8);
    time_ = makeTimeLabel(Qt::AlignRight);
    duration_ = makeTimeLabel(Qt::AlignLeft);
    back_ = makePlainButton("backward.fill", TextStyle::title2);
    playPause_ = makePlainButton("play.fill", TextStyle::title);
    forward_ = makePlainButton("forward.fill", TextStyle::title2);
    // The row is as wide as its content, centred in the space it is given.
    layout->addStretch();
    for (QWidget* child :
         {static_cast<QWidget*>(time_), static_cast<QWidget*>(back_), static_cast<QWidget*>(playPause_),
          static_cast<QWidget*>(forward_), static_cast<QWidget*>(duration_)})
        layout->addWidget(child, 0, Qt::AlignVCenter);
    layout->addStretch();

    connect(back_, &QToolButton::clicked, this, [this] {
        if (timeObserver_) timeObserver_->skipBackward(skipSeconds);
    });
    connect(playPause_, &QToolButton::clicked, this, [this] {
        if (timeObserver_) timeObserver_->togglePlayPause();
    });
    connect(forward_, &QToolButton::clicked, this, [this] {
        if (timeObserver_) timeObserver_->skipForward(skipSeconds);
    });
    connect(&timeObserver, &PlayerTimeObserver::currentTimeChanged, this, &TransportControls::updateTime);
    connect(&timeObserver, &PlayerTimeObserver::durationChanged, this, &TransportControls::updateDuration);
    connect(&timeObserver, &PlayerTimeObserver::isPlayingChanged, this, &TransportControls::updatePlaying);
    updateTime();
    updateDuration();
    updatePlaying();
}

void TransportControls::updateTime() {
    if (timeObserver_) time_->setText(QString::fromStdString(formatTime(timeObserver_->currentTime())));
}

void TransportControls::updateDuration() {
    if (timeObserver_) duration_->setText(QString::fromStdString(formatTime(timeObserver_->duration())));
}

void TransportControls::updatePlaying() {
    const std::string_view symbol = timeObserver_ && timeObserver_->isPlaying() ? "pause.fill" : "play.fill";
    if (symbol == playPauseSymbol_) return;
    playPauseSymbol_ = symbol;
    playPause_->setIcon(editorIcon(symbol, Qt::white));
}

} // namespace tamrix
