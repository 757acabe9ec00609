#pragma once

#include "model/ProjectPackage.h"
#include "recording/ExportPanel.h"

class QWidget;

namespace tamrix {

// The desktop's file dialogs for the project and export commands. A package is a folder, so it is
// opened by choosing that folder.
class FileDialogPanels : public ProjectFilePanels, public ExportPanel {
  public:
    explicit FileDialogPanels(QWidget* parent = nullptr) : parent_(parent) {}
    void setParentWidget(QWidget* parent) { parent_ = parent; }

    std::optional<std::filesystem::path> chooseProjectToOpen() override;
    std::optional<std::filesystem::path> chooseSaveLocation(const std::string& proposedName) override;
    std::optional<std::filesystem::path> chooseExportLocation(ExportFormat format,
                                                              const std::string& proposedName) override;

  private:
    QWidget* parent_;
};

} // namespace tamrix
