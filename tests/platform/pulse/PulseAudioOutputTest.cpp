#include "platform/pulse/PulseAudioOutput.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace pulse {
namespace {

using media::AudioOutput;
using media::Time;
using namespace std::chrono_literals;

Time framesTime(int64_t frames) {
    return Time{frames, AudioOutput::kSampleRate, true};
}

// Waits until the played time reaches the target or stops changing for long.
Time waitForPlayed(AudioOutput& output, Time target) {
    auto deadline = std::chrono::steady_clock::now() + 10s;
    Time played = output.playedTime();
    while (played < target && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
        played = output.playedTime();
    }
    return played;
}

TEST(PulseAudioOutputTest, PlayedTimeFollowsTheDeviceAndNeverPassesWhatWasWritten) {
    auto output = PulseAudioOutput::makeIfAvailable();
    if (!output) GTEST_SKIP() << "no sound server";
    std::vector<float> block(480 * AudioOutput::kChannels, 0.1f);
    int64_t written = 0;
    Time previous = Time::zero();
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(output->write(block.data(), 480));
        written += 480;
        Time played = output->playedTime();
        EXPECT_LE(played, framesTime(written));
        EXPECT_GE(played, previous);
        previous = played;
    }
    EXPECT_EQ(waitForPlayed(*output, framesTime(written)), framesTime(written));

    // Flushed audio is never heard, and the played time does not go back.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(output->write(block.data(), 480));
    Time beforeFlush = output->playedTime();
    output->flush();
    EXPECT_GE(output->playedTime(), beforeFlush);
    EXPECT_LE(output->playedTime(), framesTime(written + 4800));
}

TEST(PulseAudioOutputTest, InterruptWakesABlockedWrite) {
    auto output = PulseAudioOutput::makeIfAvailable();
    if (!output) GTEST_SKIP() << "no sound server";
    output->setPaused(true);
    std::vector<float> second(AudioOutput::kSampleRate * AudioOutput::kChannels, 0.0f);
    std::thread writer([&] {
        while (output->write(second.data(), AudioOutput::kSampleRate)) {
        }
    });
    std::this_thread::sleep_for(50ms);
    output->interrupt();
    writer.join();
    EXPECT_FALSE(output->write(second.data(), 1));
}

TEST(PulseAudioOutputTest, WithoutAServerThereIsNoOutput) {
    const char* saved = std::getenv("PULSE_SERVER");
    std::string savedValue = saved ? saved : "";
    setenv("PULSE_SERVER", "unix:/nonexistent/tamrix-no-server", 1);
    auto output = PulseAudioOutput::makeIfAvailable();
    if (saved)
        setenv("PULSE_SERVER", savedValue.c_str(), 1);
    else
        unsetenv("PULSE_SERVER");
    EXPECT_EQ(output, nullptr);
}

} // namespace
} // namespace pulse
