#pragma once

#include "editor/BackgroundImagePanel.h"

#include <QPointer>
#include <QWidget>

namespace tamrix {

// The desktop's file dialog, modal over the given window.
class FileDialogImagePanel : public BackgroundImagePanel {
  public:
    explicit FileDialogImagePanel(QWidget* parent = nullptr) : parent_(parent) {}

    std::optional<std::filesystem::path> chooseBackgroundImage() override;

  private:
    QPointer<QWidget> parent_;
};

} // namespace tamrix
