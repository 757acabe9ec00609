#pragma once

#include <QBasicTimer>
#include <QWidget>

namespace tamrix {

// A small spinning arc for work of unknown length; it turns only while shown.
class BusyIndicator : public QWidget {
    Q_OBJECT

  public:
    explicit BusyIndicator(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {20, 20}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QBasicTimer timer_;
    int angle_ = 0;
};

} // namespace tamrix
