#include "editor/VideoTrimBar.h"

#include "editor/EditorTheme.h"
#include "editor/PlayerTimeObserver.h"
#include "editor/TimelineHandle.h"
#include "model/AppState.h"
#include "model/TrimOperations.h"
#include "render/TimeFormatter.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleHints>
#include <cmath>

namespace tamrix {
namespace {

QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(opacity));
    return color;
}

QFont monospaced(int pixelSize, QFont::Weight weight = QFont::Normal) {
    QFont font = EditorTheme::font(EditorTheme::TextStyle::body, true);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

void paintSpeedBadge(QPainter& painter, const QRectF& block, double speed) {
    const QFont font = monospaced(10, QFont::Medium);
    const QString text = QString::fromStdString(speedLabel(speed));
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(text) + 6, metrics.height() + 2);
    const QRectF badge(QPointF(block.right() - 2 - size.width(), block.top() + 2), size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(EditorTheme::accent(), 0.7));
    painter.drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(badge, Qt::AlignCenter, text);
}

} // namespace

VideoTrimBar::VideoTrimBar(AppState& appState, PlayerTimeObserver& timeObserver, QWidget* parent)
    : QWidget(parent), appState_(appState), timeObserver_(timeObserver) {
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    const auto repaint = [this] { update(); };
    connect(&appState_, &AppState::segmentsChanged, this, repaint);
    connect(&appState_, &AppState::selectedSegmentIDChanged, this, repaint);
    connect(&timeObserver_, &PlayerTimeObserver::durationChanged, this, repaint);
}

SegmentBarLayout VideoTrimBar::currentLayout() const {
    return SegmentBarLayout(
        TimelineTrack(appState_.segments(), timeObserver_.duration(), width() - 2 * inset), handleWidth);
}

QSize VideoTrimBar::sizeHint() const {
    return {400, 40};
}

void VideoTrimBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(inset, 0);
    const SegmentBarLayout bar = currentLayout();
    const double w = bar.track().width();
    const double h = height();
    const QColor accent = EditorTheme::accent();

    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(accent, 0.08));
    painter.drawRoundedRect(QRectF(0, 0, w, h), 4, 4);

    if (bar.showsBlocks()) {
        const auto& segments = appState_.segments();
        const auto& selected = appState_.selectedSegmentID();
        for (std::size_t i = 0; i < bar.blocks().size(); ++i) {
            const auto& block = bar.blocks()[i];
            const bool isSelected = selected && *selected == segments[i].id;
            const QRectF rect(block.left, 0, block.drawnWidth, h);
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(accent, isSelected ? 0.45 : 0.3));
            painter.drawRoundedRect(rect, 2, 2);
            if (isSelected) {
                painter.setPen(QPen(accent, 2));
                painter.setBrush(Qt::NoBrush);
                painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), 1, 1);
            }
            if (block.showsBadge) paintSpeedBadge(painter, rect, segments[i].speed);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(Qt::white, 0.3));
        for (std::size_t i = 0; i + 1 < bar.blocks().size(); ++i)
            painter.drawRect(QRectF(bar.blocks()[i].right() - 0.5, 0, 1, h));
        for (double x : {0.0, bar.blocks().back().right()})
            paintTimelineHandle(painter, QRectF(x - handleWidth / 2, 0, handleWidth, h), accent);
    }

    if (bar.track().outputDuration() > 0) {
        painter.resetTransform();
        painter.setFont(monospaced(12));
        painter.setPen(withOpacity(Qt::white, 0.5));
        painter.drawText(rect(), Qt::AlignCenter,
                         QString::fromStdString(formatTime(bar.track().outputDuration())));
    }
}

void VideoTrimBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const double x = trackX(event->position().x());
    Press press{x, event->position().y(), std::nullopt, currentLayout(), false};
    press.handle = press.layout.handleAt(x);
    press_ = std::move(press);
}

void VideoTrimBar::mouseMoveEvent(QMouseEvent* event) {
    const double x = trackX(event->position().x());
    if (!press_ || !(event->buttons() & Qt::LeftButton)) return updateResizeCursor(x);
    if (!press_->handle) return;
    if (!press_->dragging && std::hypot(x - press_->x, event->position().y() - press_->y) >= 1.0)
        press_->dragging = true;
    if (press_->dragging) drag(*press_, x);
}

void VideoTrimBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !press_) return QWidget::mouseReleaseEvent(event);
    const Press press = std::move(*press_);
    press_.reset();
    const double x = trackX(event->position().x());
    // A press that never became a drag is a tap where it went down.
    const double slop = QGuiApplication::styleHints()->startDragDistance();
    if (!press.dragging && std::hypot(x - press.x, event->position().y() - press.y) < slop)
        selectSegmentAt(press.x);
    updateResizeCursor(x);
}

void VideoTrimBar::leaveEvent(QEvent* event) {
    if (!press_) unsetCursor();
    QWidget::leaveEvent(event);
}

void VideoTrimBar::drag(const Press& press, double x) {
    const double p = press.layout.sourceFractionAt(x);
    auto segments = appState_.segments();
    bool changed = false;
    switch (press.handle->kind) {
    case SegmentBarLayout::HandleKind::start:
        changed = dragStartHandle(segments, p);
        break;
    case SegmentBarLayout::HandleKind::end:
        changed = dragEndHandle(segments, p);
        break;
    case SegmentBarLayout::HandleKind::boundary:
        changed = dragSegmentBoundary(segments, press.handle->boundary, p);
        break;
    }
    if (changed) appState_.setSegments(std::move(segments));
}

void VideoTrimBar::selectSegmentAt(double x) {
    const SegmentBarLayout bar = currentLayout();
    timeObserver_.seekToFraction(bar.track().seekFraction(x));
    const auto index = bar.segmentAt(x);
    const auto& segments = appState_.segments();
    appState_.setSelectedSegmentID(index && *index < segments.size() ? std::optional(segments[*index].id)
                                                                     : std::nullopt);
}

void VideoTrimBar::updateResizeCursor(double x) {
    if (currentLayout().handleAt(x))
        setCursor(Qt::SizeHorCursor);
    else
        unsetCursor();
}

} // namespace tamrix
