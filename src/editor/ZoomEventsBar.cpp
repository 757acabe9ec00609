#include "editor/ZoomEventsBar.h"

#include "editor/EditorTheme.h"
#include "editor/PlayerTimeObserver.h"
#include "editor/ZoomBlockView.h"
#include "model/AppState.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <algorithm>
#include <cmath>

namespace tamrix {
namespace {

using Part = ZoomBarLayout::Part;

// The edges answer the first point of travel, the middle the second, so a tap on it stays a tap.
double dragThreshold(Part part) {
    return part == Part::middle ? 2.0 : 1.0;
}

} // namespace

ZoomEventsBar::ZoomEventsBar(AppState& appState, PlayerTimeObserver& timeObserver, QWidget* parent)
    : QWidget(parent), appState_(appState), timeObserver_(timeObserver) {
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    const auto repaint = [this] { update(); };
    connect(&appState_, &AppState::editableClickEventsChanged, this, repaint);
    connect(&appState_, &AppState::selectedClickIDChanged, this, repaint);
    connect(&appState_, &AppState::segmentsChanged, this, repaint);
    connect(&appState_, &AppState::metadataChanged, this, repaint);
}

double ZoomEventsBar::duration() const {
    return appState_.metadata() ? appState_.metadata()->endTime : 0.0;
}

ZoomBarLayout ZoomEventsBar::currentLayout() const {
    return ZoomBarLayout(appState_.editableClickEvents(),
                         TimelineTrack(appState_.segments(), duration(), width() - 2 * inset), handleWidth);
}

QSize ZoomEventsBar::sizeHint() const {
    return {400, 44};
}

void ZoomEventsBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(inset, 0);
    const ZoomBarLayout bar = currentLayout();
    QColor background = EditorTheme::zoom();
    background.setAlphaF(0.08f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(QRectF(0, 0, bar.track().width(), height()), 4, 4);
    const auto& clicks = appState_.editableClickEvents();
    const auto& selected = appState_.selectedClickID();
    for (const auto& block : bar.blocks()) {
        const ClickEvent& click = clicks[block.index];
        ZoomBlockView view;
        view.blockWidth = block.width;
        view.blockOffset = block.x0;
        view.handleWidth = handleWidth;
        view.isSelected = selected && *selected == click.id;
        view.label = QString::fromStdString(block.label);
        view.showsLabel = block.showsLabel;
        view.paint(painter, height());
    }
}

void ZoomEventsBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const double x = trackX(event->position().x());
    Press press{x, event->position().y(), std::nullopt, Uuid(), false};
    const ZoomBarLayout bar = currentLayout();
    if (const auto hit = bar.hitAt(x)) {
        press.part = hit->part;
        press.clickID = appState_.editableClickEvents()[bar.blocks()[hit->block].index].id;
    }
    press_ = press;
}

void ZoomEventsBar::mouseMoveEvent(QMouseEvent* event) {
    const double x = trackX(event->position().x());
    if (!press_ || !(event->buttons() & Qt::LeftButton)) return updateResizeCursor(x);
    if (!press_->part) return;
    if (!press_->dragging &&
        std::hypot(x - press_->x, event->position().y() - press_->y) >= dragThreshold(*press_->part))
        press_->dragging = true;
    if (press_->dragging) drag(*press_, x);
}

void ZoomEventsBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !press_) return QWidget::mouseReleaseEvent(event);
    const Press press = *press_;
    press_.reset();
    const double x = trackX(event->position().x());
    if (press.dragging) {
        dragStart_.reset();
    } else if (std::hypot(x - press.x, event->position().y() - press.y) <
               QGuiApplication::styleHints()->startDragDistance()) {
        if (press.part == Part::middle)
            toggleSelection(press.clickID);
        else
            seekFromTap(press.x);
    }
    updateResizeCursor(x);
}

void ZoomEventsBar::leaveEvent(QEvent* event) {
    if (!press_) unsetCursor();
    QWidget::leaveEvent(event);
}

void ZoomEventsBar::contextMenuEvent(QContextMenuEvent* event) {
    const ZoomBarLayout bar = currentLayout();
    const auto block = bar.blockAt(trackX(event->pos().x()));
    if (!block) return;
    const Uuid id = appState_.editableClickEvents()[bar.blocks()[*block].index].id;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The one item destroys: drawn in the danger colour.
    menu->setStyleSheet(QStringLiteral("QMenu::item { color: %1; }").arg(EditorTheme::danger().name()));
    QAction* remove = menu->addAction(tr("Delete Zoom"));
    connect(remove, &QAction::triggered, this, [this, id] { deleteZoom(id); });
    menu->popup(event->globalPos());
}

void ZoomEventsBar::drag(const Press& press, double x) {
    auto clicks = appState_.editableClickEvents();
    const auto click = std::find_if(clicks.begin(), clicks.end(),
                                    [&](const ClickEvent& c) { return c.id == press.clickID; });
    if (click == clicks.end()) return;
    const bool moves = press.part == Part::middle;
    const bool starts = !dragStart_;
    const auto start = beginZoomDrag(dragStart_, *click);
    if (!start) return;
    // The first change of a move selects the zoom.
    if (moves && starts) appState_.setSelectedClickID(click->id);
    const double delta = (x - press.x) * currentLayout().secondsPerPoint();
    if (moves)
        moveZoom(clicks, *start, delta, duration());
    else if (press.part == Part::leftEdge)
        resizeZoomStart(clicks, *start, delta);
    else
        resizeZoomEnd(clicks, *start, delta, duration());
    appState_.setEditableClickEvents(std::move(clicks));
}

void ZoomEventsBar::toggleSelection(const Uuid& id) {
    const auto& selected = appState_.selectedClickID();
    appState_.setSelectedClickID(selected && *selected == id ? std::nullopt : std::optional(id));
}

void ZoomEventsBar::seekFromTap(double x) {
    appState_.setSelectedClickID(std::nullopt);
    timeObserver_.seekToFraction(currentLayout().track().seekFraction(x));
}

void ZoomEventsBar::deleteZoom(const Uuid& id) {
    auto clicks = appState_.editableClickEvents();
    if (deleteZoomWithFoldedClicks(clicks, id)) appState_.setEditableClickEvents(std::move(clicks));
    appState_.setSelectedClickID(std::nullopt);
}

void ZoomEventsBar::updateResizeCursor(double x) {
    const auto hit = currentLayout().hitAt(x);
    if (hit && hit->part != Part::middle)
        setCursor(Qt::SizeHorCursor);
    else
        unsetCursor();
}

} // namespace tamrix
