#include "editor/SidebarGridLayout.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace tamrix {

namespace {

// The columns are flexible but never narrower than this.
constexpr int minimumColumnWidth = 10;

} // namespace

SidebarGridLayout::SidebarGridLayout(int columns, int spacing, std::optional<double> aspectRatio,
                                     QWidget* parent)
    : QLayout(parent), columns_(std::max(1, columns)), spacing_(spacing), aspectRatio_(aspectRatio) {
    setContentsMargins(0, 0, 0, 0);
}

SidebarGridLayout::~SidebarGridLayout() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void SidebarGridLayout::addItem(QLayoutItem* item) {
    items_.append(item);
    invalidate();
}

int SidebarGridLayout::count() const {
    return int(items_.size());
}

QLayoutItem* SidebarGridLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* SidebarGridLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

Qt::Orientations SidebarGridLayout::expandingDirections() const {
    return Qt::Horizontal;
}

int SidebarGridLayout::rowCount() const {
    int visible = 0;
    for (QLayoutItem* item : items_)
        visible += !item->isEmpty();
    return (visible + columns_ - 1) / columns_;
}

int SidebarGridLayout::columnWidth(int width) const {
    return std::max(minimumColumnWidth, (width - (columns_ - 1) * spacing_) / columns_);
}

int SidebarGridLayout::rowHeight(int width) const {
    if (aspectRatio_) return int(std::lround(columnWidth(width) / *aspectRatio_));
    int height = 0;
    for (QLayoutItem* item : items_)
        if (!item->isEmpty()) height = std::max(height, item->sizeHint().height());
    return height;
}

int SidebarGridLayout::heightForWidth(int width) const {
    const int rows = rowCount();
    if (rows == 0) return 0;
    return rows * rowHeight(width) + (rows - 1) * spacing_;
}

QSize SidebarGridLayout::sizeHint() const {
    const int width = columns_ * minimumColumnWidth + (columns_ - 1) * spacing_;
    return {width, heightForWidth(width)};
}

QSize SidebarGridLayout::minimumSize() const {
    return sizeHint();
}

void SidebarGridLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const int cellWidth = columnWidth(rect.width());
    const int cellHeight = rowHeight(rect.width());
    int index = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const int row = index / columns_;
        const int column = index % columns_;
        const QRect cell(rect.x() + column * (cellWidth + spacing_), rect.y() + row * (cellHeight + spacing_),
                         cellWidth, cellHeight);
        if (aspectRatio_) {
            item->setGeometry(cell);
        } else {
            QRect placed(QPoint(0, 0), item->sizeHint().boundedTo(cell.size()));
            placed.moveCenter(cell.center());
            item->setGeometry(placed);
        }
        ++index;
    }
}

} // namespace tamrix
