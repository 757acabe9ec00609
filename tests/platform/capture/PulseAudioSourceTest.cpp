#include "platform/capture/PulseAudioSource.h"

#include "platform/capture/CaptureError.h"
#include "platform/capture/MonotonicClock.h"
#include "platform/media/SerialQueue.h"
#include "platform/pulse/PulseConnection.h"
#include "platform/pulse/PulseError.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace capture {
namespace {

using namespace std::chrono_literals;

bool pulseReachable() {
    try {
        pulse::PulseConnection probe("Tamrix test");
        return true;
    } catch (const pulse::PulseError&) {
        return false;
    }
}

std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

// A 16-bit stereo WAV of a sine tone.
std::string writeTone(double frequency, double seconds) {
    const int rate = 48000, channels = 2;
    const uint32_t frames = static_cast<uint32_t>(rate * seconds);
    std::string path = "/tmp/tamrix-tone-" + std::to_string(getpid()) + ".wav";
    std::ofstream file(path, std::ios::binary);
    auto put32 = [&](uint32_t v) { file.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](uint16_t v) { file.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t dataBytes = frames * channels * 2;
    file.write("RIFF", 4);
    put32(36 + dataBytes);
    file.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(channels);
    put32(rate);
    put32(rate * channels * 2);
    put16(channels * 2);
    put16(16);
    file.write("data", 4);
    put32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        auto sample = static_cast<int16_t>(std::lround(12000 * std::sin(2 * M_PI * frequency * i / rate)));
        for (int c = 0; c < channels; ++c)
            put16(static_cast<uint16_t>(sample));
    }
    return path;
}

// Blocks handed to the queue.
class Recording {
  public:
    void add(const media::SampleBuffer& block) {
        std::lock_guard lock(mutex_);
        blocks_.push_back(block);
        handledAt_.push_back(MonotonicClock::now());
        changed_.notify_all();
    }
    std::vector<media::SampleBuffer> waitFor(size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 10s, [&] { return blocks_.size() >= count; });
        return blocks_;
    }
    std::vector<media::SampleBuffer> blocks() {
        std::lock_guard lock(mutex_);
        return blocks_;
    }
    std::vector<media::Time> handledAt() {
        std::lock_guard lock(mutex_);
        return handledAt_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<media::SampleBuffer> blocks_;
    std::vector<media::Time> handledAt_;
};

// The frequency of the loudest stretch of the first channel, by counting zero crossings.
double dominantFrequency(const std::vector<media::SampleBuffer>& blocks) {
    std::vector<float> loud;
    int rate = 48000;
    for (const media::SampleBuffer& block : blocks) {
        rate = block.audio->sampleRate;
        const int channels = block.audio->channels;
        for (int i = 0; i < block.audio->frameCount(); ++i) {
            float v = block.audio->samples[static_cast<size_t>(i) * channels];
            if (std::abs(v) > 0.05f || (!loud.empty() && loud.size() % 64 != 0)) loud.push_back(v);
        }
    }
    if (loud.size() < static_cast<size_t>(rate / 4)) return 0;
    int crossings = 0;
    for (size_t i = 1; i < loud.size(); ++i)
        if ((loud[i - 1] < 0) != (loud[i] < 0)) ++crossings;
    return crossings / 2.0 / (static_cast<double>(loud.size()) / rate);
}

class PulseAudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!pulseReachable()) GTEST_SKIP() << "No PulseAudio server reachable";
    }

    Recording recording_;
    media::SerialQueue queue_{"com.tamrix.systemaudio"};
};

TEST_F(PulseAudioSourceTest, SystemAudioHearsAToneThatIsPlayedAtItsFrequency) {
    PulseAudioSource source(AudioDevice::systemAudio, 2);
    ASSERT_TRUE(source.isAvailable());
    source.open();
    source.start([this](const media::SampleBuffer& b) { recording_.add(b); }, {}, queue_);
    std::string tone = writeTone(1000, 1.0);
    ASSERT_EQ(std::system(("paplay " + tone).c_str()), 0);
    std::this_thread::sleep_for(200ms);
    source.stop();
    queue_.sync([] {});
    std::remove(tone.c_str());

    std::vector<media::SampleBuffer> blocks = recording_.blocks();
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks[0].audio->channels, 2);
    EXPECT_EQ(blocks[0].audio->sampleRate, 48000);
    EXPECT_FALSE(blocks[0].audio->planar);
    EXPECT_NEAR(dominantFrequency(blocks), 1000, 15);
}

TEST_F(PulseAudioSourceTest, BlocksFollowEachOtherOnTheMonotonicClock) {
    PulseAudioSource source(AudioDevice::systemAudio, 2);
    source.start([this](const media::SampleBuffer& b) { recording_.add(b); }, {}, queue_);
    std::vector<media::SampleBuffer> blocks = recording_.waitFor(60);
    source.stop();
    std::vector<media::Time> handled = recording_.handledAt();

    ASSERT_GE(blocks.size(), 60u);
    for (size_t i = 1; i < 60; ++i) {
        const double gap = (blocks[i].presentationTime - blocks[i - 1].presentationTime).seconds();
        EXPECT_NEAR(gap, blocks[i - 1].duration.seconds(), 0.001) << "block " << i;
        // Audio is stamped when it was captured: shortly before it reaches us, never after.
        const double age = (handled[i] - blocks[i].presentationTime).seconds();
        EXPECT_GT(age, -0.05) << "block " << i;
        EXPECT_LT(age, 0.25) << "block " << i;
    }
}

TEST_F(PulseAudioSourceTest, MicrophoneRecordsTheDefaultSourceInMono) {
    // A second sink whose monitor becomes the default source stands in for a microphone.
    const std::string previous = run("pactl get-default-source");
    const std::string module = run("pactl load-module module-null-sink sink_name=tamrix_mic_test");
    ASSERT_FALSE(module.empty());
    ASSERT_EQ(std::system("pactl set-default-source tamrix_mic_test.monitor"), 0);
    std::string tone = writeTone(600, 1.0);

    PulseAudioSource source(AudioDevice::microphone, 1);
    const bool available = source.isAvailable();
    source.start([this](const media::SampleBuffer& b) { recording_.add(b); }, {}, queue_);
    const int played = std::system(("paplay --device=tamrix_mic_test " + tone).c_str());
    std::this_thread::sleep_for(200ms);
    source.stop();
    queue_.sync([] {});
    std::remove(tone.c_str());
    std::system(("pactl set-default-source " + previous).c_str());
    std::system(("pactl unload-module " + module).c_str());

    EXPECT_TRUE(available);
    EXPECT_EQ(played, 0);
    std::vector<media::SampleBuffer> blocks = recording_.blocks();
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks[0].audio->channels, 1);
    EXPECT_NEAR(dominantFrequency(blocks), 600, 15);
}

// Stands for a desktop without a sound server: nothing to record, and saying so.
TEST(PulseAudioSourceNoServerTest, WithoutAServerThereIsNoSource) {
    const char* saved = std::getenv("PULSE_SERVER");
    std::string savedValue = saved ? saved : "";
    setenv("PULSE_SERVER", "unix:/nonexistent/tamrix-no-server", 1);
    PulseAudioSource microphone(AudioDevice::microphone, 1);
    PulseAudioSource system(AudioDevice::systemAudio, 2);
    const bool micAvailable = microphone.isAvailable();
    const bool systemAvailable = system.isAvailable();
    std::string error;
    try {
        microphone.open();
    } catch (const CaptureError& e) {
        error = e.what();
    }
    if (saved)
        setenv("PULSE_SERVER", savedValue.c_str(), 1);
    else
        unsetenv("PULSE_SERVER");

    EXPECT_FALSE(micAvailable);
    EXPECT_FALSE(systemAvailable);
    EXPECT_NE(error.find("sound server"), std::string::npos) << error;
}

} // namespace
} // namespace capture
