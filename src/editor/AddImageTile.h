#pragma once

#include <QAbstractButton>

namespace tamrix {

// The last tile of the image grid: a grey plate with a plus and "Add Image".
class AddImageTile : public QAbstractButton {
    Q_OBJECT

  public:
    explicit AddImageTile(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {120, 75}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tamrix
