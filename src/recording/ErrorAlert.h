#pragma once

#include <QMessageBox>

namespace tamrix {

class AppState;

// The application's one alert: shown while AppState::showError is set; OK clears the flag and keeps
// the error.
class ErrorAlert : public QMessageBox {
    Q_OBJECT

  public:
    ErrorAlert(AppState& appState, QWidget* parent);

  private:
    void sync();
    void updateText();

    AppState& appState_;
};

} // namespace tamrix
