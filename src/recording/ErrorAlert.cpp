#include "recording/ErrorAlert.h"

#include "model/AppState.h"

#include <QPushButton>

namespace tamrix {

ErrorAlert::ErrorAlert(AppState& appState, QWidget* parent) : QMessageBox(parent), appState_(appState) {
    setWindowTitle("Error");
    setIcon(QMessageBox::Warning);
    addButton("OK", QMessageBox::AcceptRole);
    setWindowModality(Qt::WindowModal);
    connect(this, &QMessageBox::finished, this, [this] { appState_.setShowError(false); });
    connect(&appState, &AppState::showErrorChanged, this, &ErrorAlert::sync);
    connect(&appState, &AppState::errorChanged, this, &ErrorAlert::updateText);
    sync();
}

void ErrorAlert::sync() {
    if (appState_.showError()) {
        updateText();
        if (!isVisible()) open();
    } else if (isVisible()) {
        done(0);
    }
}

void ErrorAlert::updateText() {
    const auto& error = appState_.error();
    setText(error ? QString::fromStdString(error->errorDescription()) : QString());
    std::optional<std::string> hint = error ? error->recoverySuggestion() : std::nullopt;
    setInformativeText(hint ? QString::fromStdString(*hint) : QString());
}

} // namespace tamrix
