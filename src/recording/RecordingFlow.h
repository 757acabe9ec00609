#pragma once

#include "model/CodableRect.h"
#include "platform/capture/ShareableContent.h"
#include "platform/desktop/Screen.h"
#include "recording/CaptureServices.h"
#include "recording/RecordingInterruption.h"

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tamrix {

class AppState;
class ScreenRecorder;

// The screens the flow chooses from.
struct FlowScreens {
    // The screen that holds the main window, else the primary one; none without any screen.
    std::function<std::optional<desktop::Screen>()> mainScreen;
    // In the server's order.
    std::function<std::vector<desktop::Screen>()> screens;
};

// From the record button to a recording the editor can open, without widgets: the bars, the area
// overlay and the window picker call in here and follow its state and signals.
class RecordingFlow : public QObject {
    Q_OBJECT

  public:
    RecordingFlow(AppState& appState, CaptureServices services, FlowScreens screens,
                  QObject* parent = nullptr);
    ~RecordingFlow() override;

    // Seconds shown in the recording bar: ticks of the duration timer since the start.
    double recordingDuration() const { return recordingDuration_; }
    bool showWindowPicker() const { return showWindowPicker_; }
    // A stop asked for or under way; a further Stop does nothing.
    bool isStopping() const { return stopRequested_ || stopping_; }

    // The record button, by capture mode.
    void beginCapture();
    // The window picker's answers.
    void selectWindow(const capture::Window& window);
    void windowPickerCancelled();
    // The area overlay's answers: a rectangle in points from the screen's top-left corner.
    void areaSelected(CodableRect rect, std::uint32_t displayID);
    void areaSelectionCancelled();
    // "Cancel" of the selecting bar.
    void cancelSelection();
    // "Stop": takes effect once the start has succeeded; dropped when it fails.
    void stopRecording();
    void tickDuration();
    // The window's content went away: the shown time stops.
    void stopDurationTimer() { durationTimer_.stop(); }

  signals:
    void recordingDurationChanged(double seconds);
    void showWindowPickerChanged(bool shown);
    // The overlay is to cover this screen and answer with areaSelected or areaSelectionCancelled.
    void selectionOverlayRequested(const desktop::Screen& screen);
    // The overlay is to close without answering.
    void selectionOverlayCloseRequested();
    // The recording has ended: in the editor, or back in idle after a failure.
    void recordingFinished();

  private:
    void setShowWindowPicker(bool shown);
    void setRecordingDuration(double seconds);
    void beginAreaSelection();
    void showSelectionOverlay();
    void startRecording();
    void startFinished(ScreenRecorder* recorder, std::exception_ptr error);
    void finishRecording();
    void handleInterruption(ScreenRecorder* recorder, const RecordingInterruption& interruption);

    AppState& appState_;
    CaptureServices services_;
    FlowScreens screens_;
    QTimer durationTimer_;
    double recordingDuration_ = 0;
    bool showWindowPicker_ = false;
    bool starting_ = false;
    bool stopRequested_ = false;
    bool stopping_ = false;
};

} // namespace tamrix
