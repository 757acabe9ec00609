#pragma once

// Qt first: moc, reading the model's headers before Qt's, fails on the standard library's <concepts>.
// clang-format off
#include <QFrame>
#include "editor/SubtleSegmentedPicker.h"
#include "render/ExportFormat.h"
#include "render/VideoExporter.h"
// clang-format on

class QComboBox;
class QPushButton;

namespace tamrix {

// The export settings under the toolbar's Export button: the format and, for MP4, the resolution.
// A popup: a click outside or Escape closes it. The choices stay for the next opening.
class ExportPopover : public QFrame {
    Q_OBJECT

  public:
    explicit ExportPopover(QWidget* parent = nullptr);

    ExportFormat format() const { return format_; }
    VideoExporter::ExportResolution resolution() const { return resolution_; }

    // Below the anchor, right edges aligned, kept on the anchor's screen.
    void openBelow(QWidget* anchor);

    SubtleSegmentedPicker* formatPicker() const { return formatChoice_.widget(); }
    QWidget* resolutionRow() const { return resolutionRow_; }
    QComboBox* resolutionBox() const { return resolutionBox_; }
    QPushButton* exportButton() const { return export_; }

  signals:
    // The popover's own Export button.
    void exportRequested();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void setFormat(ExportFormat format);

    ExportFormat format_ = ExportFormat::mp4;
    VideoExporter::ExportResolution resolution_ = VideoExporter::ExportResolution::original;
    SegmentedChoice<ExportFormat> formatChoice_;
    QWidget* resolutionRow_;
    QComboBox* resolutionBox_;
    QPushButton* export_;
};

} // namespace tamrix
