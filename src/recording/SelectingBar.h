#pragma once

#include <QWidget>
#include <functional>

class QPushButton;

namespace tamrix {

// Shown while an area is being chosen: a busy indicator and Cancel.
class SelectingBar : public QWidget {
    Q_OBJECT

  public:
    explicit SelectingBar(std::function<void()> onCancel, QWidget* parent = nullptr);
    QPushButton* cancelButton() const { return cancel_; }

  private:
    QPushButton* cancel_;
};

} // namespace tamrix
