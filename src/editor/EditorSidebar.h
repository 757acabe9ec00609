#pragma once

// Qt first: moc, reading the model's headers before Qt's, fails on the standard library's <concepts>.
// clang-format off
#include <QWidget>
#include "model/CanvasAspectRatio.h"
#include "model/WebcamPosition.h"
// clang-format on

#include <QPointer>
#include <QSizeF>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QScrollArea;

namespace tamrix {

class AppState;
class BackgroundImagePanel;
class BackgroundSection;
class PlayerTimeObserver;
class SidebarActionButton;
class SidebarChoiceButton;
class SliderBlock;

// The inspector column at the editor's right: zoom, cursor, webcam, segment, canvas ratio and
// background settings, each control reading and writing `AppState` directly. Sections come and go
// with the model (the webcam section with the recording's webcam, the segment section with the
// selected segment). Exactly 304 wide; its content scrolls.
class EditorSidebar : public QWidget {
    Q_OBJECT

  public:
    // The speeds the segment's menu offers.
    static constexpr std::array<double, 7> speedOptions{0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0};
    static constexpr int sidebarWidth = 304;

    // Without a playback controller there is neither "Add Zoom" nor "Split".
    EditorSidebar(AppState& state, PlayerTimeObserver* timeObserver, QWidget* parent = nullptr);
    ~EditorSidebar() override;

    // What the editor knows of the recording: the natural size of its video in pixels (none until
    // loaded), its length in seconds (the metadata's end time) and whether it has webcam video.
    void setRecordingFacts(std::optional<QSizeF> videoSize, double videoDuration, bool hasWebcam);
    // Where "Add Image" asks for a file; the desktop's file dialog unless set.
    void setImagePanel(std::unique_ptr<BackgroundImagePanel> panel);

    // A zoom at the playhead, centred on the recording, then the zooms normalised.
    void addZoom();
    // Removes the selected zoom and clears the selection.
    void deleteSelectedZoom();

    // The pieces, for the editor's tests.
    QScrollArea* scrollArea() const { return scroll_; }
    QWidget* zoomSection() const { return zoomSection_; }
    QWidget* cursorSection() const { return cursorSection_; }
    QWidget* webcamSection() const { return webcamSection_; }
    QWidget* segmentSection() const { return segmentSection_; }
    QWidget* aspectSection() const { return aspectSection_; }
    QWidget* webcamDivider() const { return webcamDivider_; }
    QWidget* segmentDivider() const { return segmentDivider_; }
    SliderBlock* zoomLevelSlider() const { return zoomLevel_; }
    SidebarActionButton* addZoomButton() const { return addZoom_; }
    SidebarActionButton* deleteZoomButton() const { return deleteZoom_; }
    QWidget* zoomButtonRow() const { return zoomButtons_; }
    SliderBlock* cursorSizeSlider() const { return cursorSize_; }
    SidebarChoiceButton* cornerButton(WebcamPosition position) const;
    SliderBlock* webcamSizeSlider() const { return webcamSize_; }
    QWidget* speedRow() const { return speedRow_; }
    QComboBox* speedMenu() const { return speedMenu_; }
    SidebarActionButton* splitButton() const { return split_; }
    SidebarActionButton* deleteSegmentButton() const { return deleteSegment_; }
    SidebarChoiceButton* ratioButton(CanvasAspectRatio ratio) const;
    BackgroundSection* backgroundSection() const { return background_; }

  private:
    void buildZoomSection(QWidget* content);
    void buildCursorSection(QWidget* content);
    void buildWebcamSection(QWidget* content);
    void buildSegmentSection(QWidget* content);
    void buildAspectSection(QWidget* content);
    void showZoom();
    void showWebcam();
    void showSegment();
    void showAspect();

    AppState& state_;
    QPointer<PlayerTimeObserver> timeObserver_;
    std::optional<QSizeF> videoSize_;
    double videoDuration_ = 0;
    bool hasWebcam_ = false;

    QScrollArea* scroll_ = nullptr;
    QWidget* zoomSection_ = nullptr;
    QWidget* cursorSection_ = nullptr;
    QWidget* webcamSection_ = nullptr;
    QWidget* segmentSection_ = nullptr;
    QWidget* aspectSection_ = nullptr;
    QWidget* webcamDivider_ = nullptr;
    QWidget* segmentDivider_ = nullptr;
    SliderBlock* zoomLevel_ = nullptr;
    QWidget* zoomButtons_ = nullptr;
    SidebarActionButton* addZoom_ = nullptr;
    SidebarActionButton* deleteZoom_ = nullptr;
    SliderBlock* cursorSize_ = nullptr;
    std::vector<SidebarChoiceButton*> corners_;
    SliderBlock* webcamSize_ = nullptr;
    QWidget* speedRow_ = nullptr;
    QComboBox* speedMenu_ = nullptr;
    SidebarActionButton* split_ = nullptr;
    SidebarActionButton* deleteSegment_ = nullptr;
    std::vector<SidebarChoiceButton*> ratios_;
    BackgroundSection* background_ = nullptr;
};

} // namespace tamrix
