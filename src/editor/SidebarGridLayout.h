#pragma once

#include <QLayout>
#include <QList>
#include <optional>

namespace tamrix {

// A grid of equal, flexible columns that fills its width row by row. With an aspect ratio
// (width over height) every cell is as wide as its column and as high as that ratio asks;
// without one every item keeps its preferred size, centred in its cell.
class SidebarGridLayout : public QLayout {
  public:
    SidebarGridLayout(int columns, int spacing, std::optional<double> aspectRatio, QWidget* parent = nullptr);
    ~SidebarGridLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

  private:
    int columnWidth(int width) const;
    int rowHeight(int width) const;
    int rowCount() const;

    int columns_;
    int spacing_;
    std::optional<double> aspectRatio_;
    QList<QLayoutItem*> items_;
};

} // namespace tamrix
