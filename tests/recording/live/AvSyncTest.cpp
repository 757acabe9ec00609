#include "ClicksAndFlashes.h"
#include "LiveSupport.h"
#include "MovieEvents.h"
#include "platform/capture/MonotonicClock.h"

#include <cmath>
#include <gtest/gtest.h>
#include <thread>

namespace tamrix {
namespace {

using namespace test;
using namespace std::chrono_literals;
using capture::testing::TestWindow;

// A window flashing at the instants a click is heard shows both within 40 ms of each other in the
// movie, at its start and after a minute.
TEST_F(LiveRecordingTest, PictureAndSoundStayInStepForAMinute) {
    TAMRIX_REQUIRE_SOUND_SERVER();
    TestWindow window(*connection_, TestWindow::otherApp({1600, 100, 160, 120}, 0x000000, "Flashes"));
    ClicksAndFlashes events(*connection_, window.id());
    ASSERT_TRUE(events.ready()) << "no playback stream";
    auto recorder = makeRecorder(CaptureMode::area, CodableRect{1600, 100, 160, 120}, std::nullopt, true);
    constexpr double kSeconds = 62;
    recorder->startCapture().get();
    const media::Time started = capture::MonotonicClock::now();
    events.start(kSeconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(kSeconds * 1000)));
    const media::Time stopping = capture::MonotonicClock::now();
    recorder->stopCapture().get();
    events.stop();

    // Events well inside the recording must all be in the movie, in order, and none comes before the
    // first. One near the stop, whose flash or click came late on a busy machine, may be cut off.
    const media::Time margin{1, 2};
    std::vector<ClicksAndFlashes::Event> inside;
    for (const ClicksAndFlashes::Event& e : events.events())
        if (e.shown >= started && e.heard >= started && e.shown < stopping - margin &&
            e.heard < stopping - margin)
            inside.push_back(e);
    const size_t emitted = events.events().size();
    std::vector<double> flashes = flashTimes(movie());
    std::vector<double> clicks = clickTimes(movie());
    ASSERT_GE(inside.size(), 28u) << emitted << " events, the rest too close to the stop";
    ASSERT_GE(flashes.size(), inside.size());
    ASSERT_LE(flashes.size(), emitted);
    ASSERT_GE(clicks.size(), inside.size());
    ASSERT_LE(clicks.size(), emitted);
    for (size_t i :
         {size_t{0}, size_t{1}, size_t{2}, inside.size() - 3, inside.size() - 2, inside.size() - 1}) {
        // How far the sound came after the picture on the desktop, and in the movie.
        const double happened = (inside[i].heard - inside[i].shown).seconds();
        const double recorded = clicks[i] - flashes[i];
        EXPECT_LT(std::abs(recorded - happened), 0.040)
            << "event at " << flashes[i] << " s: sound " << happened * 1000
            << " ms after the flash on the desktop, " << recorded * 1000 << " ms in the movie";
    }
}

} // namespace
} // namespace tamrix
