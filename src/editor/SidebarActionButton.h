#pragma once

#include <QAbstractButton>
#include <string_view>

namespace tamrix {

// A button of the sidebar's zoom and segment rows: a symbol and a title on a faint rounded
// plate, red when destructive, faded while disabled. Buttons of one row share its width.
class SidebarActionButton : public QAbstractButton {
    Q_OBJECT

  public:
    SidebarActionButton(const QString& title, std::string_view symbolName, bool destructive,
                        QWidget* parent = nullptr);

    bool isDestructive() const { return destructive_; }
    // 1 while enabled, 0.4 while disabled.
    double drawnOpacity() const { return isEnabled() ? 1.0 : 0.4; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    bool destructive_;
};

} // namespace tamrix
