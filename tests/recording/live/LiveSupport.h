#pragma once

#include "platform/capture/XTestSupport.h"
#include "recording/RecorderTestSupport.h"
#include "recording/ScreenRecorder.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tamrix::test {

// Runs a shell command; its exit status.
int run(const std::string& command);
// Its standard output, without the trailing newline.
std::string output(const std::string& command);
// Moves and clicks through the XTest extension, as a user's mouse would.
void xdotool(const std::string& arguments);

// The colour at (x, y) of a decoded RGB frame, as 0xRRGGBB; 0 outside it.
uint32_t colourAt(const std::vector<uint8_t>& rgb, int width, int x, int y);
// Each channel within 16 of the expected one: what survives 4:2:0 encoding of a flat colour.
::testing::AssertionResult near(uint32_t actual, uint32_t expected);

// A 16-bit WAV file of 48 kHz mono float samples.
void writeWav(const std::filesystem::path& path, const std::vector<float>& samples, int channels = 1);
std::vector<float> tone(double frequency, double seconds, float amplitude = 0.4f);
// By zero crossings over the stretch louder than silence; 0 when there is hardly anything.
double dominantFrequency(const std::vector<float>& samples, int rate = 48000);

// A recording of the real desktop: the X server the tests run on and its PulseAudio daemon.
class LiveRecordingTest : public RecordingFolderTest {
  protected:
    void SetUp() override;
    bool hasSoundServer() const;

    std::unique_ptr<ScreenRecorder> makeRecorder(CaptureMode mode, CodableRect captureRect,
                                                 std::optional<SelectedWindow> window = std::nullopt,
                                                 bool systemAudio = false, bool microphone = false,
                                                 bool webcam = false,
                                                 CaptureServices services = CaptureServices::system());
    // Starts, lets it run (calling during() meanwhile), stops.
    RecordingMetadata record(ScreenRecorder& recorder, std::chrono::milliseconds length,
                             const std::function<void()>& during = {});

    uint32_t mainDisplayID() const { return mainDisplayID_; }

    // Held for the whole test, so that the server does not reset when other clients come and go.
    std::unique_ptr<desktop::XcbConnection> connection_;
    // The recordings here are of a desktop at scale 1, whatever an earlier test left in the resources.
    std::unique_ptr<capture::testing::RootPropertyOverride> resources_;
    uint32_t mainDisplayID_ = 0;
    RecorderLog log_;
};

#define TAMRIX_REQUIRE_SOUND_SERVER()                                                                        \
    do {                                                                                                     \
        if (!hasSoundServer()) GTEST_SKIP() << "No PulseAudio server reachable";                             \
    } while (0)

} // namespace tamrix::test
