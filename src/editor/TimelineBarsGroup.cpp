#include "editor/TimelineBarsGroup.h"

#include "editor/EditorTheme.h"
#include "editor/PlayerTimeObserver.h"
#include "editor/TimelinePlayhead.h"
#include "editor/VideoTrimBar.h"
#include "editor/ZoomEventsBar.h"
#include "model/AppState.h"
#include "model/RulerLayout.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <cmath>

namespace tamrix {

TimelineBarsGroup::TimelineBarsGroup(AppState& appState, PlayerTimeObserver& timeObserver, QWidget* parent)
    : QWidget(parent), appState_(appState), timeObserver_(timeObserver),
      trimBar_(new VideoTrimBar(appState, timeObserver, this)),
      zoomBar_(new ZoomEventsBar(appState, timeObserver, this)), playhead_(new TimelinePlayhead(this)) {
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(gripOverhang + rowsHeight);
    playhead_->setLineTop(gripOverhang);
    playhead_->raise();
    const auto relayout = [this] {
        update(rulerRow());
        updatePlayhead();
    };
    connect(&appState_, &AppState::segmentsChanged, this, relayout);
    connect(&timeObserver_, &PlayerTimeObserver::durationChanged, this, relayout);
    connect(&timeObserver_, &PlayerTimeObserver::currentTimeChanged, this, [this] { updatePlayhead(); });
}

QSize TimelineBarsGroup::sizeHint() const {
    return {800, gripOverhang + rowsHeight};
}
QSize TimelineBarsGroup::minimumSizeHint() const {
    return {2 * hPad + 40, gripOverhang + rowsHeight};
}

QRect TimelineBarsGroup::rulerRow() const {
    return QRect(0, gripOverhang, width(), tickHeight);
}

TimelineTrack TimelineBarsGroup::rulerTrack() const {
    return TimelineTrack(appState_.segments(), timeObserver_.duration(), width() - 2 * hPad);
}

std::optional<double> TimelineBarsGroup::playheadX() const {
    const TimelineTrack track = rulerTrack();
    const auto x = track.xForSourceTime(timeObserver_.progress() * track.sourceDuration());
    if (!x) return std::nullopt;
    return hPad + *x;
}

void TimelineBarsGroup::seekFromRulerTap(double x) {
    timeObserver_.seekToFraction(rulerTrack().seekFraction(x - hPad));
}

void TimelineBarsGroup::updatePlayhead() {
    playhead_->setPosition(playheadX());
}

void TimelineBarsGroup::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int top = gripOverhang + tickHeight;
    trimBar_->setGeometry(0, top, width(), trimBarHeight);
    zoomBar_->setGeometry(0, top + trimBarHeight + barGap, width(), zoomBarHeight);
    playhead_->setGeometry(rect());
    updatePlayhead();
}

void TimelineBarsGroup::paintEvent(QPaintEvent*) {
    const TimelineTrack track = rulerTrack();
    const RulerLayout ruler(track.outputDuration(), track.width());
    if (ruler.majors.empty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(hPad, gripOverhang);
    const double h = tickHeight;
    const auto white = [](double opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); };
    painter.setPen(QPen(white(0.2), 1));
    for (double x : ruler.minorX)
        painter.drawLine(QPointF(x, h - 4), QPointF(x, h));
    QFont font = EditorTheme::font(EditorTheme::TextStyle::body, true);
    font.setPixelSize(9);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    for (const auto& major : ruler.majors) {
        painter.setPen(QPen(white(0.35), 1));
        painter.drawLine(QPointF(major.x, h - 8), QPointF(major.x, h));
        const QString label = QString::fromStdString(major.label);
        const double w = std::min(metrics.horizontalAdvance(label), 60.0);
        const double left = RulerLayout::labelLeft(major.x, w, track.width());
        // Centred on (left + w / 2, (h - 8) / 2).
        const QRectF box(left + w / 2 - 30, (h - 8) / 2 - 10, 60, 20);
        painter.setPen(white(0.4));
        painter.drawText(box, Qt::AlignCenter, label);
    }
}

void TimelineBarsGroup::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rulerRow().contains(event->position().toPoint()))
        rulerPress_ = event->position();
    else
        QWidget::mousePressEvent(event);
}

void TimelineBarsGroup::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !rulerPress_) return QWidget::mouseReleaseEvent(event);
    const QPointF press = *rulerPress_;
    rulerPress_.reset();
    const QPointF travel = event->position() - press;
    if (std::hypot(travel.x(), travel.y()) < QGuiApplication::styleHints()->startDragDistance())
        seekFromRulerTap(press.x());
}

} // namespace tamrix
